// 100,000 bound inserts in one transaction, through the wrapper (once with
// compileStatement, bind, execDML; once with execDML of the text and its
// values for every row) and through the bare SQLite C API on an equal
// connection; prints the wrapper's time over the bare time.
#include "CppSQLite3DB.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <BenchProgram.h>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 100000;
const char* const kCreate =
    "CREATE TABLE Items(ID INTEGER PRIMARY KEY, Code TEXT, Name TEXT, Qty REAL, Price REAL, Kind INT);";
const char* const kInsert = "INSERT INTO Items(Code, Name, Qty, Price, Kind) VALUES(?, ?, ?, ?, ?);";

// The same row values for both sides, made before any timing.
struct Rows {
    std::vector<QString> codes;
    std::vector<QString> names;
    Rows()
    {
        codes.reserve(kRows);
        names.reserve(kRows);
        for (int i = 0; i < kRows; ++i) {
            codes.push_back(QStringLiteral("SP%1").arg(i, 6, 10, QLatin1Char('0')));
            names.push_back(QStringLiteral("商品名称-%1 规格 500g").arg(i));
        }
    }
};

const Rows& rows()
{
    static const Rows r;
    return r;
}

// The files go to memory where the system has a memory file system: the
// disk's flush times are the same for both sides and would only add noise.
QString benchFolderTemplate()
{
    const QString shm = QStringLiteral("/dev/shm");
    return QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm + QStringLiteral("/qvbench-XXXXXX")
                                                                 : QString();
}

QString freshFile(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    return path;
}

// Each run on a new file with its table; insert(db) writes the rows, in one
// transaction.
template <typename Insert>
void WrapperRun(benchmark::State& state, Insert insert)
{
    const QTemporaryDir dir(benchFolderTemplate());
    for (auto _ : state) {
        state.PauseTiming();
        CppSQLite3DB db;
        db.open(freshFile(dir));
        db.execDML(QString::fromLatin1(kCreate));
        state.ResumeTiming();

        db.execDML(QStringLiteral("begin transaction;"));
        insert(db);
        db.execDML(QStringLiteral("commit transaction;"));

        state.PauseTiming();
        db.close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// One compiled statement, bound and run for every row.
void WrapperInserts(benchmark::State& state)
{
    const Rows& r = rows();
    WrapperRun(state, [&r](CppSQLite3DB& db) {
        CppSQLite3Statement ins = db.compileStatement(QString::fromLatin1(kInsert));
        for (int i = 0; i < kRows; ++i) {
            ins.bind(1, r.codes[size_t(i)]);
            ins.bind(2, r.names[size_t(i)]);
            ins.bind(3, i * 0.5);
            ins.bind(4, 12.75);
            ins.bind(5, i % 5);
            ins.execDML();
        }
    });
}

// The text with its values for every row, as the business methods run
// their statements: the connection's kept statement spares the parse.
void WrapperExecDML(benchmark::State& state)
{
    const Rows& r = rows();
    const QString sql = QString::fromLatin1(kInsert);
    WrapperRun(state, [&r, &sql](CppSQLite3DB& db) {
        for (int i = 0; i < kRows; ++i)
            db.execDML(sql, {r.codes[size_t(i)], r.names[size_t(i)], i * 0.5, 12.75, i % 5});
    });
}

void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

void exec(sqlite3* db, const char* sql) { check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db); }

// What the wrapper's open does, so both sides run on equal connections.
sqlite3* openBare(const QString& path)
{
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), db);
    sqlite3_busy_timeout(db, CppSQLite3DB::kBusyTimeoutMs);
    exec(db, "PRAGMA encoding='UTF-16le';");
    exec(db, "PRAGMA synchronous=FULL;");
    exec(db, kCreate);
    return db;
}

void BareInserts(benchmark::State& state)
{
    const QTemporaryDir dir(benchFolderTemplate());
    const Rows& r = rows();
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* db = openBare(freshFile(dir));
        state.ResumeTiming();

        exec(db, "begin transaction;");
        sqlite3_stmt* ins = nullptr;
        check(sqlite3_prepare_v2(db, kInsert, -1, &ins, nullptr), db);
        for (int i = 0; i < kRows; ++i) {
            const QString& code = r.codes[size_t(i)];
            const QString& name = r.names[size_t(i)];
            check(sqlite3_bind_text16(ins, 1, code.utf16(), int(code.size() * 2), SQLITE_STATIC), db);
            check(sqlite3_bind_text16(ins, 2, name.utf16(), int(name.size() * 2), SQLITE_STATIC), db);
            check(sqlite3_bind_double(ins, 3, i * 0.5), db);
            check(sqlite3_bind_double(ins, 4, 12.75), db);
            check(sqlite3_bind_int(ins, 5, i % 5), db);
            check(sqlite3_step(ins), db);
            (void)sqlite3_changes(db);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        exec(db, "commit transaction;");

        state.PauseTiming();
        sqlite3_close_v2(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

double fastest(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

// Repetitions of the two run interleaved (see main) so that load from other
// work on the machine falls on both alike; the best run is the least
// disturbed one.
void nineRuns(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->Repetitions(9)->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true);
}

BENCHMARK(WrapperInserts)->Apply(nineRuns);
BENCHMARK(WrapperExecDML)->Apply(nineRuns);
BENCHMARK(BareInserts)->Apply(nineRuns);

// The wrapper's time over the bare time, of the best and of the middle run
// (goal: below 1.10).
void PrintFigures(const BenchMain::FiguresReporter& figures)
{
    struct Line {
        const char* name;
        const char* run;
        const char* statistic;
    };
    const Line lines[] = {{"compiled, best run", "WrapperInserts", "min"},
                          {"compiled, middle run", "WrapperInserts", "median"},
                          {"execDML, best run", "WrapperExecDML", "min"},
                          {"execDML, middle run", "WrapperExecDML", "median"}};
    const BenchMain::FloorTable table(24, "bound inserts");
    for (const Line& l : lines) {
        const auto* wrapper = figures.Find(l.run, l.statistic);
        const auto* bare = figures.Find("BareInserts", l.statistic);
        if (wrapper && bare)
            table.Row(l.name, kRows, wrapper->realMs, bare->realMs);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    argc = int(args.size());
    argv = args.data();
    (void)rows();
    return BenchMain::Program(argc, argv).RunAndPrint(PrintFigures);
}
