#include "IModemClock.h"

#include <thread>

std::int64_t SteadyModemClock::nowMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SteadyModemClock::sleepMs(int nominalMs)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(nominalMs));
}

std::chrono::microseconds SteadyModemClock::realDuration(int nominalMs) const
{
    return std::chrono::milliseconds(nominalMs);
}

ScaledModemClock::ScaledModemClock(double factor) : m_factor(factor), m_start(std::chrono::steady_clock::now()) {}

std::int64_t ScaledModemClock::nowMs() const
{
    const auto real = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start);
    return static_cast<std::int64_t>(real.count() / m_factor);
}

void ScaledModemClock::sleepMs(int nominalMs)
{
    std::this_thread::sleep_for(realDuration(nominalMs));
}

std::chrono::microseconds ScaledModemClock::realDuration(int nominalMs) const
{
    const auto us = static_cast<std::int64_t>(nominalMs * 1000.0 * m_factor);
    return std::chrono::microseconds(us < 1 ? 1 : us);
}
