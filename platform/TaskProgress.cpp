/*
 * Carries a job's step, figures and cancel request between threads. The figures are atomics, while
 * the words and the cancellable flag are guarded by m_mutex. SetDone and Add also run
 * CheckCancelAt, which may cancel through the same Cancel the window uses.
 */
#include "TaskProgress.h"

#include <algorithm>

void TaskProgress::Step(const QString& words, qint64 total)
{
    std::lock_guard lock(m_mutex);
    m_step = words;
    m_total = std::max<qint64>(0, total);
    m_done = 0;
}

void TaskProgress::SetTotal(qint64 total) { m_total = std::max<qint64>(0, total); }

void TaskProgress::SetDone(qint64 done)
{
    m_done = std::max<qint64>(0, done);
    CheckCancelAt();
}

void TaskProgress::Add(qint64 units)
{
    m_done.fetch_add(units, std::memory_order_relaxed);
    CheckCancelAt();
}

void TaskProgress::CancelAt(const QString& step, qint64 units)
{
    {
        std::lock_guard lock(m_mutex);
        m_cancelStep = step;
    }
    // Armed last, so a thread that reaches the new limit does not compare against the previous
    // step name.
    m_cancelAt = units;
}

void TaskProgress::CheckCancelAt()
{
    const qint64 at = m_cancelAt.load(std::memory_order_relaxed);
    if (at < 0 || m_done.load(std::memory_order_relaxed) < at)
        return;
    {
        // The lock must end with this block: Cancel takes the same non-recursive mutex and would
        // deadlock.
        std::lock_guard lock(m_mutex);
        if (!m_cancelStep.isEmpty() && m_cancelStep != m_step)
            return;
    }
    (void)Cancel();
}

void TaskProgress::Uncancellable(const QString& why)
{
    std::lock_guard lock(m_mutex);
    m_cancellable = false;
    m_why = why;
}

bool TaskProgress::Cancel()
{
    std::lock_guard lock(m_mutex);
    // Checked under the mutex that Uncancellable takes, so once that call has returned no new
    // request is accepted.
    if (!m_cancellable)
        return false;
    m_cancelled = true;
    return true;
}

bool TaskProgress::Cancellable() const
{
    std::lock_guard lock(m_mutex);
    return m_cancellable;
}

TaskProgress::Seen TaskProgress::Look() const
{
    Seen seen;
    {
        std::lock_guard lock(m_mutex);
        seen.step = m_step;
        seen.cancellable = m_cancellable;
        seen.notCancellableWhy = m_why;
    }
    seen.total = m_total.load();
    // Without a total the raw count is shown; with one it is capped, so 1200 of 1000 reads as 1000
    // and 100 percent.
    seen.done = std::min(m_done.load(), seen.total > 0 ? seen.total : m_done.load());
    seen.cancelled = m_cancelled.load();
    seen.percent = seen.total > 0 ? int(seen.done * 100 / seen.total) : 0;
    return seen;
}
