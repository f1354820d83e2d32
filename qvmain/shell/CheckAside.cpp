/*
 * Runs the job on its own thread, whose join lets m_passed and m_detail be read without a lock.
 */
#include "CheckAside.h"

#include <TaskProgress.h>

CheckAside::CheckAside(Job job, const TaskProgress& progress)
{
    if (!job)
        return;
    // Holds progress by reference, so it must outlive the thread.
    m_thread = std::thread([this, job = std::move(job), &progress] {
        m_passed =
            job(m_detail, [this, &progress] { return m_stop.load(std::memory_order_relaxed) || progress.Cancelled(); });
    });
}

CheckAside::~CheckAside()
{
    // Without this the join could wait out the whole check.
    Stop();
    if (m_thread.joinable())
        m_thread.join();
}

bool CheckAside::Passed(QString& detail)
{
    if (m_thread.joinable())
        m_thread.join();
    detail = m_detail;
    return m_passed;
}

void CheckAside::Stop() { m_stop.store(true, std::memory_order_relaxed); }
