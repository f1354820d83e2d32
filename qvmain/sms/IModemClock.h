#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// Every wait of the modem engine goes through one clock, in nominal
// milliseconds (the times the dialogue with the modem is designed for).
// Production runs them as they are; tests drive them (a sleep passes its
// time at once) and pace the line by the simulated modem's answers.
class IModemClock {
public:
    virtual ~IModemClock() = default;
    // Nominal milliseconds since an arbitrary start, monotonic.
    [[nodiscard]] virtual std::int64_t nowMs() const = 0;
    virtual void sleepMs(int nominalMs) = 0;
    // The real duration of a nominal one (port time-outs, stop waits).
    [[nodiscard]] virtual std::chrono::microseconds realDuration(int nominalMs) const = 0;
};

class SteadyModemClock : public IModemClock {
public:
    [[nodiscard]] std::int64_t nowMs() const override;
    void sleepMs(int nominalMs) override;
    [[nodiscard]] std::chrono::microseconds realDuration(int nominalMs) const override;
};
