#pragma once
#include <chrono>

// Qt's coarse timers move their expiry up to 5 % to a round point of the
// monotonic clock's second, earlier or later. A test of a wait that must
// never end early starts it where that move goes early: the expiry of a
// wait of whole seconds then falls just after a whole second and a coarse
// timer rounds it down, so an early end shows in one run. A busy machine can
// only shift the start or lengthen the wait: a precise wait never fails.
namespace TimerPhase {

// Returns when the monotonic clock stands a fortieth of `wait` past a whole
// second (25 ms for a wait of one second); start the wait right after.
void StartWhereCoarseRoundsDown(std::chrono::milliseconds wait);

}  // namespace TimerPhase
