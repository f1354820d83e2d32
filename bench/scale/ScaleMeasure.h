#pragma once
// One action of the grown shop measured as the table shows it: the best of
// two runs, each after its own preparation (not timed), with the longest
// event-loop gap of the window thread and the peak memory above the start,
// the worst of the runs.
#include "BenchLoopGap.h"
#include "PeakMemory.h"

#include <QApplication>

#include <algorithm>
#include <chrono>

namespace ScaleMeasure {

struct Measured {
    double ms = 1e300;
    double gapMs = 0;
    double peakMb = 0;
};

inline constexpr int kRuns = 2;

template <typename Prepare, typename Act>
Measured Run(Prepare prepare, Act act)
{
    Measured m;
    BenchMain::PeakMemory memory;
    for (int i = 0; i < kRuns; ++i) {
        prepare();
        QApplication::processEvents();
        memory.Start();
        const auto start = std::chrono::steady_clock::now();
        const double gap = BenchMain::LongestLoopGapMs([&] { act(); });
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        m.gapMs = std::max(m.gapMs, gap);
        m.peakMb = std::max(m.peakMb, memory.StopMb());
        m.ms = std::min(m.ms, took.count());
    }
    return m;
}

template <typename Act>
Measured Run(Act act)
{
    return Run([] {}, act);
}

}  // namespace ScaleMeasure
