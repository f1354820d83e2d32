/*
 * Keeps a due time per armed id and lets Advance jump the clock from one due tick to the next.
 * SetTimer counts from the current clock, so an id set inside a handler can still tick within the
 * same Advance.
 */
#include "ManualTimerBackend.h"

#include <algorithm>

void ManualTimerBackend::SetTimer(int id, int periodMs)
{
    const int period = std::max(1, periodMs);
    m_armed[id] = {period, m_now + period};
}

void ManualTimerBackend::KillTimer(int id) { m_armed.erase(id); }

int ManualTimerBackend::Period(int id) const
{
    const auto it = m_armed.find(id);
    return it == m_armed.end() ? 0 : it->second.period;
}

int ManualTimerBackend::Ticks(int id) const
{
    const auto it = m_ticks.find(id);
    return it == m_ticks.end() ? 0 : it->second;
}

void ManualTimerBackend::Advance(qint64 ms)
{
    const qint64 until = m_now + ms;
    for (;;) {
        auto next = m_armed.end();
        for (auto it = m_armed.begin(); it != m_armed.end(); ++it) {
            if (it->second.due <= until && (next == m_armed.end() || it->second.due < next->second.due))
                next = it;
        }
        if (next == m_armed.end())
            break;
        const int id = next->first;
        m_now = next->second.due;
        // Moved on before the handler runs, so that a KillTimer or SetTimer there has the last
        // word. With period 10 from 0, Advance(25) ticks at 10 and 20.
        next->second.due += next->second.period;
        ++m_ticks[id];
        // The handler may kill or set timers; the search starts over.
        Tick(id);
    }
    m_now = until;
}
