#include "QtTimerBackend.h"

#include <algorithm>

void QtTimerBackend::SetTimer(int id, int periodMs)
{
    std::unique_ptr<QTimer>& timer = m_timers[id];
    if (!timer) {
        timer = std::make_unique<QTimer>(this);
        // Short periods (the cache timer's 10 ms) need the precise kind.
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer.get(), &QTimer::timeout, this, [this, id] { Tick(id); });
    }
    timer->start(std::max(1, periodMs));
}

void QtTimerBackend::KillTimer(int id)
{
    // Stopped, not deleted: a timer may be killed from its own tick.
    if (const auto it = m_timers.find(id); it != m_timers.end())
        it->second->stop();
}

int QtTimerBackend::Period(int id) const
{
    const auto it = m_timers.find(id);
    return it != m_timers.end() && it->second->isActive() ? it->second->interval() : 0;
}
