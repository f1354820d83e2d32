#include "CBalloonTimerClock.h"

CBalloonTimerClock::CBalloonTimerClock()
{
    m_timer.setSingleShot(true);
    // A tip's time is read by the user: a coarse timer may end it early.
    m_timer.setTimerType(Qt::PreciseTimer);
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
