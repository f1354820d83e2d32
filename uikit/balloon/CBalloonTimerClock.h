#pragma once
#include "IBalloonClock.h"

#include <QTimer>

// The balloon's clock on the event loop's timers.
class CBalloonTimerClock : public IBalloonClock {
public:
    CBalloonTimerClock();
    void WakeAfter(int ms, std::function<void()> wake) override;
    void Cancel() override;

private:
    QTimer m_timer;
    std::function<void()> m_wake;
};
