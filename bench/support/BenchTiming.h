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

// A page and its floor timed in turns, the best of runs of each: on a
// machine whose load changes from one second to the next, both then meet
// the same load, where timed one after the other their ratio would swing
// with it.
struct PairMs {
    double page = 1e300;
    double floor = 1e300;
};

template <typename Page, typename Floor>
PairMs BestPairMs(Page page, Floor floor, int runs = 5)
{
    PairMs best;
    for (int i = 0; i < runs; ++i) {
        best.page = std::min(best.page, BestMs(page, 1));
        best.floor = std::min(best.floor, BestMs(floor, 1));
    }
    return best;
}

}  // namespace BenchMain
