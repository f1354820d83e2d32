#pragma once
// How a benchmark program without widgets starts and runs: the benchmark
// flags read first (a flag it does not know ends the program before any
// set-up), then the benchmarks the flags pick.
#include "BenchFigures.h"

#include <benchmark/benchmark.h>

namespace BenchMain {

// The benchmark flags of a program, for all of main.
class Program {
public:
    Program(int& argc, char** argv)
    {
        benchmark::Initialize(&argc, argv);
        known_ = !benchmark::ReportUnrecognizedArguments(argc, argv);
    }
    ~Program() { benchmark::Shutdown(); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // False when a flag is not one of the benchmark's (it has said which):
    // main returns 1 before making anything.
    [[nodiscard]] bool FlagsKnown() const { return known_; }

    // The benchmarks the flags pick, reported as the flags ask; set-up made
    // before this is not timed.
    void RunBenchmarks() { benchmark::RunSpecifiedBenchmarks(); }

    // The whole of main for a program whose table is made of the times of
    // its runs: the benchmarks on the console, then print(figures) with those
    // times; 1 for flags it does not know.
    template <typename Print>
    int RunAndPrint(Print print)
    {
        if (!known_)
            return 1;
        FiguresReporter figures;
        benchmark::RunSpecifiedBenchmarks(&figures);
        print(static_cast<const FiguresReporter&>(figures));
        return 0;
    }

private:
    bool known_ = false;
};

}  // namespace BenchMain
