#pragma once
#include "IBusyLock.h"

#include <QMutex>
#include <memory>
#include <vector>

class CBusyGuard;
class CQVMainServices;

// The main window's busy flag, the one pages hold with CBusyGuard, as the
// background work takes it: one flag for the pages, the timers and the
// workers. Safe to use from the workers' threads.
class ShellBusyLock final : public IBusyLock {
public:
    explicit ShellBusyLock(CQVMainServices& main);
    ~ShellBusyLock() override;
    ShellBusyLock(const ShellBusyLock&) = delete;
    ShellBusyLock& operator=(const ShellBusyLock&) = delete;

    [[nodiscard]] bool IsBusy() const override;
    [[nodiscard]] bool TryLock() override;
    void Unlock() override;

private:
    CQVMainServices& m_main;
    QMutex m_mutex;
    std::vector<std::unique_ptr<CBusyGuard>> m_holds;
};
