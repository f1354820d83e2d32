/*
 * Turns the scoped CBusyGuard into a TryLock/Unlock pair by keeping each guard that got the flag
 * until Unlock destroys the newest.
 */
#include "ShellBusyLock.h"

#include <CBusyGuard.h>
#include <CQVMainServices.h>

#include <QMutexLocker>

ShellBusyLock::ShellBusyLock(CQVMainServices& main) : m_main(main) {}

ShellBusyLock::~ShellBusyLock() = default;

bool ShellBusyLock::IsBusy() const { return m_main.IsBusy(); }

bool ShellBusyLock::TryLock()
{
    auto guard = std::make_unique<CBusyGuard>(m_main, CBusyGuard::TryTag{});
    if (!guard->held())
        return false;
    const QMutexLocker lock(&m_mutex);
    m_holds.push_back(std::move(guard));
    return true;
}

void ShellBusyLock::Unlock()
{
    const QMutexLocker lock(&m_mutex);
    // An Unlock without a hold does nothing; pop_back on an empty vector would be undefined.
    if (!m_holds.empty())
        m_holds.pop_back();
}
