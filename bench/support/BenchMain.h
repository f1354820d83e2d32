#pragma once
// What the page benchmarks share around their runs: the application made
// offscreen before the benchmark flags are read, the labelled runs over one
// of a few cases, and the figures printed as time over the floor timed in
// the same run.
#include "BenchFigures.h"
#include "BenchProgram.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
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

// The application made offscreen, before the benchmark flags are read: Qt
// takes its own arguments first.
class WidgetsApplication : OffscreenPlatform {
protected:
    WidgetsApplication(int& argc, char** argv) : app_(argc, argv) {}

private:
    QApplication app_;
};

// How a benchmark program with widgets starts and runs, for all of main: as
// Program, with the application made first.
class App : WidgetsApplication, public Program {
public:
    App(int& argc, char** argv) : WidgetsApplication(argc, argv), Program(argc, argv) {}
};

// A page made on the services, sized and shown with its first events run,
// as a page benchmark opens the page it times.
template <typename Page, typename Services>
std::unique_ptr<Page> ShownPage(Services& main, int width, int height)
{
    auto page = std::make_unique<Page>(main);
    page->resize(width, height);
    page->show();
    QApplication::processEvents();
    return page;
}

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
