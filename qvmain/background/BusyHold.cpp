/*
 * Polls for the lock until it is held or waiting is cancelled.
 */
#include "CancelToken.h"
#include "IBusyLock.h"

BusyHold::BusyHold(IBusyLock& lock, const CancelToken& cancel, int pollMs) : m_lock(lock)
{
    while (!(m_held = m_lock.TryLock())) {
        if (!cancel.Wait(pollMs))
            return;
    }
}
