#pragma once
#include <functional>

// The main window's timers as the window system keeps them: a timer id
// ticks every period until it is killed; setting an id again restarts it
// with the new period. One-shot jobs kill their own id when they run, so a
// tick that has to skip leaves the timer armed for its next period.
class ITimerBackend {
public:
    virtual ~ITimerBackend() = default;
    // periodMs of at least 1.
    virtual void SetTimer(int id, int periodMs) = 0;
    virtual void KillTimer(int id) = 0;
    // The period of an armed id; 0 when it is not set.
    [[nodiscard]] virtual int Period(int id) const = 0;

    void SetTickHandler(std::function<void(int)> handler) { m_onTick = std::move(handler); }

protected:
    void Tick(int id)
    {
        if (m_onTick)
            m_onTick(id);
    }

private:
    std::function<void(int)> m_onTick;
};
