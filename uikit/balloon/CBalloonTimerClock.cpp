#include "CBalloonTimerClock.h"

CBalloonTimerClock::CBalloonTimerClock()
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // The wake may start the next wait.
        std::function<void()> wake = std::move(m_wake);
        m_wake = nullptr;
        if (wake)
            wake();
    });
}

void CBalloonTimerClock::WakeAfter(int ms, std::function<void()> wake)
{
    m_wake = std::move(wake);
    m_timer.start(qMax(0, ms));
}

void CBalloonTimerClock::Cancel()
{
    m_timer.stop();
    m_wake = nullptr;
}
