#pragma once
// How long the window thread's event loop went without a turn while a page
// did its work: a precise timer of a few milliseconds notes each turn, the
// longest time between two (or from the start to the first, the last to
// the end) is the longest the window could not paint or answer.
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace BenchMain {

inline double LongestLoopGapMs(const std::function<void()>& work)
{
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(2);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    tick.start();
    work();
    tick.stop();
    longest = std::max(longest, clock.nsecsElapsed() - last);
    return double(longest) / 1e6;
}

}  // namespace BenchMain
