/*
 * Implements the modem clock on the steady clock, where a nominal millisecond is a real one;
 * changes to the system time do not disturb time-outs.
 */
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
