#pragma once
#include <atomic>

class CancelToken;

// The main connection's busy flag as the background work uses it: while it
// is held no timer job runs, and workers that need the main connection's
// data take it first. The main window implements it over its own flag (the
// one CBusyGuard holds), so pages and background work share one flag.
class IBusyLock {
public:
    virtual ~IBusyLock() = default;
    [[nodiscard]] virtual bool IsBusy() const = 0;
    // Holds the flag when nobody does; false (nothing held) otherwise.
    [[nodiscard]] virtual bool TryLock() = 0;
    // Releases one hold taken by TryLock.
    virtual void Unlock() = 0;
};

// A flag of its own, for tests and for work without a main window.
class AtomicBusyLock final : public IBusyLock {
public:
    [[nodiscard]] bool IsBusy() const override { return m_count.load() > 0; }
    [[nodiscard]] bool TryLock() override
    {
        int idle = 0;
        return m_count.compare_exchange_strong(idle, 1);
    }
    void Unlock() override
    {
        if (m_count.load() > 0)
            m_count.fetch_sub(1);
    }

private:
    std::atomic<int> m_count{0};
};

// Holds the flag for a scope when it can be had.
class BusyHold {
public:
    explicit BusyHold(IBusyLock& lock) : m_lock(lock), m_held(lock.TryLock()) {}
    // Waits in pauses of pollMs until the flag is free (no bound but the
    // token's stop); held() tells whether it was had.
    BusyHold(IBusyLock& lock, const CancelToken& cancel, int pollMs = 100);
    ~BusyHold()
    {
        if (m_held)
            m_lock.Unlock();
    }
    BusyHold(const BusyHold&) = delete;
    BusyHold& operator=(const BusyHold&) = delete;

    [[nodiscard]] bool held() const { return m_held; }

private:
    IBusyLock& m_lock;
    bool m_held = false;
};
