#pragma once
// How every benchmark prints its figures: a table of time against the floor
// timed in the same run, whose last column is the ratio; and a console
// reporter that keeps the times of the runs for that table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace BenchMain {

// The head of a table of figures against the floor; width is that of its
// first column.
inline void PrintFloorHead(int width, const char* title)
{
    std::printf("\n%-*s %8s %10s %10s %8s\n", width, title, "rows", "ms", "floor ms", "ratio");
}

// One line of that table: time, floor and time over floor.
inline void PrintFloorRow(int width, const char* name, long rows, double ms, double floor)
{
    std::printf("%-*s %8ld %10.2f %10.2f %8.2f\n", width, name, rows, ms, floor, floor > 0 ? ms / floor : 0.0);
}

// The console report, keeping the times of every run in milliseconds: a
// plain run under its name ("Costing/10000"), an aggregate under its name
// and statistic ("min", "median").
class FiguresReporter : public benchmark::ConsoleReporter {
public:
    struct Figure {
        double realMs = 0;
        double cpuMs = 0;
        std::map<std::string, double> counters;
    };

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            const double toMs = 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            Figure f{run.GetAdjustedRealTime() * toMs, run.GetAdjustedCPUTime() * toMs, {}};
            for (const auto& [counter, value] : run.counters)
                f.counters[counter] = value.value;
            m_figures[{name, run.run_type == Run::RT_Aggregate ? run.aggregate_name : std::string()}] = f;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The figures of a run; null when it did not run (filtered out, failed).
    [[nodiscard]] const Figure* Find(const std::string& name, const std::string& statistic = {}) const
    {
        const auto it = m_figures.find({name, statistic});
        return it == m_figures.end() ? nullptr : &it->second;
    }

private:
    std::map<std::pair<std::string, std::string>, Figure> m_figures;
};

// Runs the benchmarks the flags pick, then print(figures) with the times of
// their runs; 1 for flags it does not know.
template <typename Print>
int RunAndPrint(int& argc, char** argv, Print print)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    FiguresReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print(static_cast<const FiguresReporter&>(reporter));
    benchmark::Shutdown();
    return 0;
}

}  // namespace BenchMain
