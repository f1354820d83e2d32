#pragma once
#include <CBusyGuard.h>
#include <IBusyLock.h>

#include <QMutex>
#include <memory>
#include <vector>

class CQVMainServices;

// The main connection's busy flag as the background work takes it: the one
// flag the pages hold through CBusyGuard, so pages and timers never work on
// the main connection at the same time. Safe from any thread.
class MainBusyLock final : public IBusyLock {
public:
    explicit MainBusyLock(CQVMainServices& main) : m_main(main) {}

    [[nodiscard]] bool IsBusy() const override;
    [[nodiscard]] bool TryLock() override;
    void Unlock() override;

private:
    CQVMainServices& m_main;
    QMutex m_lock;
    std::vector<std::unique_ptr<CBusyGuard>> m_holds;
};
