#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// Every wait of the modem engine goes through one clock, in nominal
// milliseconds (the times the dialogue with the modem is designed for).
// Production runs them as they are; tests run them scaled down.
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

// Runs every nominal time `factor` times as fast as real time (factor 0.01:
// ten nominal seconds pass in a tenth of a second).
class ScaledModemClock : public IModemClock {
public:
    explicit ScaledModemClock(double factor);
    [[nodiscard]] std::int64_t nowMs() const override;
    void sleepMs(int nominalMs) override;
    [[nodiscard]] std::chrono::microseconds realDuration(int nominalMs) const override;

private:
    double m_factor;
    std::chrono::steady_clock::time_point m_start;
};
