#include "TimerPhase.h"

#include <thread>

namespace TimerPhase {

void StartWhereCoarseRoundsDown(std::chrono::milliseconds wait)
{
    using namespace std::chrono;
    // Half the largest move (a twentieth): rounded down to the whole second.
    const auto offset = duration_cast<microseconds>(wait) / 40;
    for (;;) {
        const auto now = duration_cast<microseconds>(steady_clock::now().time_since_epoch());
        const auto intoSecond = now % seconds(1);
        if (intoSecond >= offset && intoSecond < offset + milliseconds(2))
            return;
        auto ahead = offset - intoSecond;
        if (ahead < microseconds(0))
            ahead += seconds(1);
        // Sleep to just before it, then look again.
        std::this_thread::sleep_for(ahead > milliseconds(1) ? ahead - milliseconds(1) : microseconds(100));
    }
}

}  // namespace TimerPhase
