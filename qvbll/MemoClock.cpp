/*
 * Supplies the current time from an atomically swapped clock pointer, falling back to the system
 * clock while none is installed.
 */
#include "MemoClock.h"

#include <atomic>

namespace {
std::atomic<IMemoClock*> g_clock{nullptr};
}

namespace MemoClock {

IMemoClock* Install(IMemoClock* clock) { return g_clock.exchange(clock); }

QDateTime Now()
{
    if (const IMemoClock* clock = g_clock.load())
        return clock->Now();
    QDateTime now = QDateTime::currentDateTime();
    // Rebuilding the time drops the milliseconds.
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return now;
}

}  // namespace MemoClock
