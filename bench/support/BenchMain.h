#pragma once
// What the page benchmarks share around their runs: the application made
// offscreen before the benchmark flags are read, the labelled runs over one
// of a few cases, and the figures printed as time over the floor timed in
// the same run.
#include "BenchFigures.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <string>

namespace BenchMain {

// Offscreen unless the caller chose a platform; it has to be set before the
// application is made.
struct OffscreenPlatform {
    OffscreenPlatform()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
};

// The application of a benchmark program, for all of main.
class App : OffscreenPlatform {
public:
    App(int& argc, char** argv) : app_(argc, argv) { benchmark::Initialize(&argc, argv); }
    // The benchmarks the flags pick; set-up made before this is not timed.
    static void RunBenchmarks()
    {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

private:
    QApplication app_;
};

// Runs fill(c) for the benchmark and labels it with the name of the case
// and the rows of the last run.
template <typename Case, typename Fill>
void RunLabelled(benchmark::State& state, const Case& c, Fill fill)
{
    long rows = 0;
    for (auto _ : state)
        rows = fill(c);
    state.SetLabel(std::string(c.name) + " rows=" + std::to_string(rows));
}

}  // namespace BenchMain
