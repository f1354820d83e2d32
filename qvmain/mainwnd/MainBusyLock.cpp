/*
 * Keeps each successful TryLock() as a guard in a list, so Unlock() may come from another method
 * or thread.
 */
#include "MainBusyLock.h"

#include <CQVMainServices.h>

#include <QMutexLocker>

bool MainBusyLock::IsBusy() const { return m_main.IsBusy(); }

bool MainBusyLock::TryLock()
{
    auto hold = std::make_unique<CBusyGuard>(m_main, CBusyGuard::TryTag{});
    if (!hold->held())
        return false;
    const QMutexLocker lock(&m_lock);
    m_holds.push_back(std::move(hold));
    return true;
}

void MainBusyLock::Unlock()
{
    // Holds count, so releasing any one of them is releasing one.
    std::unique_ptr<CBusyGuard> released;
    // Declared after released, so the mutex is unlocked before the guard is destroyed.
    const QMutexLocker lock(&m_lock);
    if (m_holds.empty())
        return;
    released = std::move(m_holds.back());
    m_holds.pop_back();
}
