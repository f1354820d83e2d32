/*
 * Runs one store reading at a time on its own thread: Start, an optional Cancel, then Finish,
 * which joins.
 */
#include "StoreWorker.h"

#include <CBusyGuard.h>
#include <CancelToken.h>

#include <QThread>

StoreWorker::StoreWorker(CQVMainServices& main) : m_main(main) {}

StoreWorker::~StoreWorker()
{
    Cancel();
    Finish();
}

bool StoreWorker::Start(std::function<void(const CancelToken& cancel)> work)
{
    // The pointer stays set after the work has returned, so a new Start needs Finish first.
    if (m_thread)
        return false;
    m_busy = std::make_unique<CBusyGuard>(m_main);
    m_cancel = std::make_unique<CancelToken>();
    // The token outlives the thread: Finish keeps it, and only the next Start, after the join,
    // replaces it.
    const CancelToken* cancel = m_cancel.get();
    m_thread = QThread::create([work = std::move(work), cancel] { work(*cancel); });
    m_thread->start();
    return true;
}

void StoreWorker::Cancel()
{
    if (m_cancel)
        m_cancel->Cancel();
}

void StoreWorker::Finish()
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    m_busy.reset();
}

bool StorePause(const std::function<bool(int)>& hook, const CancelToken* cancel, int ms)
{
    if (hook)
        return hook(ms) && !(cancel && cancel->IsCancelled());
    return cancel ? cancel->Wait(ms) : true;
}
