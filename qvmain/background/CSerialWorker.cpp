/*
 * Runs posted jobs one at a time on a one-thread pool, and on a stop refuses new ones through a
 * flag while the token and the cleared queue end the rest.
 */
#include "CSerialWorker.h"

#include <CSuperLog.h>

#include <exception>

CSerialWorker::CSerialWorker(QString name) : m_name(std::move(name))
{
    m_pool.setMaxThreadCount(1);
}

CSerialWorker::~CSerialWorker()
{
    Stop(kDefaultStopMs);
    // The bounded Stop may have run out of time; a job still running uses members of this object,
    // so they must outlive it.
    m_pool.waitForDone();
}

bool CSerialWorker::Post(Job job)
{
    if (m_stopped.load())
        return false;
    m_pool.start([this, job = std::move(job)] {
        // Catches a job that entered the queue just after RequestStop cleared it.
        if (m_cancel.IsCancelled())
            return;
        try {
            job(m_cancel);
        } catch (const std::exception& e) {
            CSuperLog::WriteLog(m_name + QStringLiteral(" 异常. ") + QString::fromLocal8Bit(e.what()), LOG_LEVEL_INFO,
                                true);
        } catch (...) {
            CSuperLog::WriteLog(m_name + QStringLiteral(" 异常."), LOG_LEVEL_INFO, true);
        }
    });
    return true;
}

void CSerialWorker::RequestStop()
{
    m_stopped = true;
    m_cancel.Cancel();
    m_pool.clear();
}

bool CSerialWorker::Stop(int timeoutMs)
{
    RequestStop();
    return m_pool.waitForDone(timeoutMs);
}

bool CSerialWorker::WaitIdle(int timeoutMs) { return m_pool.waitForDone(timeoutMs); }
