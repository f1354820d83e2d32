// The schema step on a new program folder, against the very statements it
// runs replayed through the bare SQLite API. Prints the ratio of the two.
#include "SchemaCreator.h"

#include <BenchLog.h>
#include <BenchProgram.h>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Trace callback: ctx is the vector to fill and, for SQLITE_TRACE_STMT, the third argument is the
// prepared statement that starts to run.
int collect(unsigned kind, void* ctx, void* stmt, void*)
{
    if (kind == SQLITE_TRACE_STMT) {
        // The expanded text has the bound values written in, so it can be run again without
        // binding. It is null when memory runs out or the text is too long; otherwise the caller
        // owns it, hence the copy and the sqlite3_free.
        char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt));
        if (sql) {
            static_cast<std::vector<std::string>*>(ctx)->emplace_back(sql);
            sqlite3_free(sql);
        }
    }
    return 0;
}

// The statements the creators run on a new data.db, values bound in.
const std::vector<std::string>& capturedStatements()
{
    // Filled on the first call and kept for the rest of the process, so the replay and the count
    // in main use the same list.
    static const std::vector<std::string> statements = [] {
        std::vector<std::string> out;
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        CppSQLite3DB db;
        CppSQLite3DB stats;
        db.open(folder + QStringLiteral("data.db"));
        stats.open(folder + QStringLiteral("syscfg"));
        // Set after open, so what open itself runs is not recorded. Only db is traced; statements
        // run on stats are left out.
        sqlite3_trace_v2(db.handle(), SQLITE_TRACE_STMT, collect, &out);
        SchemaCreator creator(db, stats, folder);
        creator.CreateTable();
        creator.CreatProjectTable();
        creator.CreatPrintTestTable();
        creator.CreatPrintTable();
        creator.CreatProdTypeTable();
        // Stops the trace while out still exists, as the callback was given its address.
        sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
        return out;
    }();
    return statements;
}

// Mean seconds per iteration, set by the two benchmarks and read by main; zero until the benchmark
// has run.
double g_startupSeconds = 0;
double g_bareSeconds = 0;

void BM_StartupOnNewFolder(benchmark::State& state)
{
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        CppSQLite3DB db;
        CppSQLite3DB stats;
        SchemaCreator creator(db, stats, dir.path() + QLatin1Char('/'));
        state.ResumeTiming();
        const auto t0 = Clock::now();
        const SchemaStartResult r = creator.RunStartup();
        total += std::chrono::duration<double>(Clock::now() - t0).count();
        if (!r.ok)
            state.SkipWithError("start-up failed");
    }
    g_startupSeconds = total / double(state.iterations());
}

void BM_SameStatementsBareSqlite(benchmark::State& state)
{
    // Fetched before the loop so that the capture run does not fall into the timing.
    const std::vector<std::string>& statements = capturedStatements();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QByteArray path = (dir.path() + QStringLiteral("/data.db")).toUtf8();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // SQLite takes a new encoding only before the database has been created, so this has to
        // precede the first replayed statement.
        sqlite3_exec(db, "PRAGMA encoding='UTF-16le'; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
        for (const std::string& sql : statements) {
            if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
                state.SkipWithError(sqlite3_errmsg(db));
                break;
            }
        }
        sqlite3_close(db);
        total += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    g_bareSeconds = total / double(state.iterations());
    state.counters["statements"] = double(statements.size());
}

// The fixed count rests both means on the same number of runs.
BENCHMARK(BM_StartupOnNewFolder)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SameStatementsBareSqlite)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv)
{
    BenchMain::Program program(argc, argv);
    if (!program.FlagsKnown())
        return 1;
    // The log of the bench run goes to a folder of its own.
    const QTemporaryDir logDir;
    const BenchMain::OwnLog log(logDir.path());
    program.RunBenchmarks();
    // Stays zero when the bare benchmark did not run, and then there is no floor to compare with.
    // The means are turned from seconds into milliseconds, so 0.012 becomes 12.
    if (g_bareSeconds > 0) {
        const BenchMain::FloorTable table(24, "schema start-up");
        table.Row("new program folder", long(capturedStatements().size()), g_startupSeconds * 1e3,
                  g_bareSeconds * 1e3);
    }
    return 0;
}
