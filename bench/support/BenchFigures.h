#pragma once
// How every benchmark prints its figures: a table of time against the floor
// timed in the same run, whose last column is the ratio; the line of how a
// fill grows with its rows; and a console reporter that keeps the times of
// the runs for that table.
#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace BenchMain {

// The head of a table of figures against the floor; width is that of its
// first column. FloorTable prints it; a table is made through that.
inline void PrintFloorHead(int width, const char* title)
{
    std::printf("\n%-*s %8s %10s %10s %8s\n", width, title, "rows", "ms", "floor ms", "ratio");
}

// One line of that table: time, floor and time over floor.
inline void PrintFloorRow(int width, const char* name, long rows, double ms, double floor)
{
    std::printf("%-*s %8ld %10.2f %10.2f %8.2f\n", width, name, rows, ms, floor, floor > 0 ? ms / floor : 0.0);
}

// The table of figures against the floor: its head printed when it is made,
// then a row a figure, all with the width of its first column.
class FloorTable {
public:
    // What a timed row measured, in milliseconds.
    struct Timed {
        double ms = 0;
        double floor = 0;
    };

    FloorTable(int width, const char* title) : width_(width) { PrintFloorHead(width_, title); }

    void Row(const std::string& name, long rows, double ms, double floor) const
    {
        PrintFloorRow(width_, name.c_str(), rows, ms, floor);
    }

    // Times page() and then floor(), the best of three runs each, and prints
    // the row. rows is read after both have run, so either may set it.
    template <typename Page, typename Floor>
    Timed TimedRow(const std::string& name, const long& rows, Page page, Floor floor) const
    {
        Timed t;
        t.ms = BestMs(page);
        t.floor = BestMs(floor);
        Row(name, rows, t.ms, t.floor);
        return t;
    }

private:
    int width_;
};

// How a fill grows: its time for a year over that for half a year, beside
// how many times the rows it has.
inline void PrintGrowth(double yearMs, double halfMs, long yearRows, long halfRows)
{
    std::printf("year / half year: %.2f for %.2f times the rows\n", yearMs / halfMs,
                static_cast<double>(yearRows) / std::max(halfRows, 1L));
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

}  // namespace BenchMain
