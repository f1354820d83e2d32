/*
 * Sets the flag under the same mutex Wait checks it under, so a Cancel just before the sleep is
 * not missed.
 */
#include "CancelToken.h"

#include <chrono>

void CancelToken::Cancel()
{
    {
        const std::lock_guard lock(m_mutex);
        m_cancelled = true;
    }
    m_wake.notify_all();
}

bool CancelToken::Wait(int ms) const
{
    std::unique_lock lock(m_mutex);
    m_wake.wait_for(lock, std::chrono::milliseconds(ms < 0 ? 0 : ms), [this] { return m_cancelled.load(); });
    return !m_cancelled.load();
}
