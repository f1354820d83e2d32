#pragma once
// How the figures printed beside the benchmarks are timed: the best of a few
// runs, so that one stall of the machine does not make the ratio.
#include <algorithm>
#include <chrono>

namespace BenchMain {

// The best of three runs of run() (or of runs), in milliseconds.
template <typename Run>
double BestMs(Run run, int runs = 3)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

}  // namespace BenchMain
