#pragma once
#include <functional>

// The time source of the balloon tips: one pending wake-up at a time, so
// tests can run a balloon's life on a clock of their own.
class IBalloonClock {
public:
    virtual ~IBalloonClock() = default;
    // Calls wake once, ms milliseconds from now; replaces a pending call.
    virtual void WakeAfter(int ms, std::function<void()> wake) = 0;
    virtual void Cancel() = 0;
};
