#pragma once
#include "ITimerBackend.h"

#include <QtGlobal>
#include <map>

// Timers on a clock the caller moves: Advance runs every tick that falls
// in the span, in time order (equal times by id), as the window system
// would have, so tests run a day of timers in no time.
class ManualTimerBackend final : public ITimerBackend {
public:
    void SetTimer(int id, int periodMs) override;
    void KillTimer(int id) override;
    [[nodiscard]] int Period(int id) const override;

    // Moves the clock on by ms, ticking on the way.
    void Advance(qint64 ms);
    [[nodiscard]] qint64 Now() const { return m_now; }
    // Ticks run so far, per id.
    [[nodiscard]] int Ticks(int id) const;

private:
    struct Armed {
        int period = 0;
        qint64 due = 0;
    };
    std::map<int, Armed> m_armed;
    std::map<int, int> m_ticks;
    qint64 m_now = 0;
};
