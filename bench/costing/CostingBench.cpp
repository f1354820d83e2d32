// The heaviest work of the program: costing a whole ledger from scratch.
// A generated ledger (products with 50 movements each: purchases, sales,
// sales before their purchase, stock ending negative) at 10,000 and 100,000
// movements is costed by CStocksBLL::CaculateCost; the floor is one read and
// one update of every ledger row in one transaction through the bare SQLite
// C API on a copy of the same file. Prints the costing time over the floor
// (goal: at most 3) and the per-row cost at 100,000 over 10,000 (near 1 when
// growth is linear).
#include "CStocksBLL.h"
#include "CppSQLite3DB.h"
#include "SchemaCreator.h"

#include <QFile>
#include <QTemporaryDir>

#include <BenchLog.h>
#include <BenchProgram.h>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kMovesPerProduct = 50;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

// The uncosted ledger of `moves` movements, made once per size.
QString ledgerTemplate(int moves)
{
    static std::map<int, QString> made;
    if (auto it = made.find(moves); it != made.end())
        return it->second;
    const QString path = folder().filePath(QStringLiteral("ledger-%1.db").arg(moves));
    CppSQLite3DB db;
    CppSQLite3DB stats;
    db.open(path);
    stats.open(folder().filePath(QStringLiteral("syscfg-%1").arg(moves)));
    SchemaCreator(db, stats, folder().path() + QLatin1Char('/')).CreateTable();

    std::mt19937 rng(20240301u + unsigned(moves));
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    db.execDML(QStringLiteral("begin transaction;"));
    CppSQLite3Statement opening = db.compileStatement(
        QStringLiteral("INSERT INTO Stocks(BillType,BillDate,ProductID,LastCount,LastPrice,LastAmount,IsSystem,"
                       "IsVirtual,IsCale,SortID,CreateDate) VALUES('期初','1970-01-01',?,?,?,?,1,0,1,1,'1970-01-01');"));
    CppSQLite3Statement move = db.compileStatement(
        QStringLiteral("INSERT INTO Stocks(BillType,BillDate,BillCode,ProductID,InCount,InPrice,InAmount,OutCount,"
                       "SalePrice,SaleAmount,IsSystem,IsVirtual,IsCale,CreateDate) "
                       "VALUES(?,?,?,?,?,?,?,?,?,?,0,0,0,?);"));
    const int products = moves / kMovesPerProduct;
    int code = 0;
    for (int p = 1; p <= products; ++p) {
        // A third start empty (their first sale comes before any purchase);
        // one in ten sells more than it buys and ends negative.
        const int openCount = uniform(0, 2) == 0 ? 0 : uniform(5, 30);
        const double openPrice = uniform(100, 2000) / 100.0;
        opening.bindAll({p, openCount, openPrice, openCount * openPrice});
        opening.execDML();
        const int buyPercent = p % 10 == 0 ? 30 : 50;
        int day = 0;
        for (int m = 0; m < kMovesPerProduct; ++m) {
            day += uniform(0, 2);  // several movements fall on one date
            const QString date = QStringLiteral("2023-%1-%2")
                                     .arg(1 + day / 28, 2, 10, QLatin1Char('0'))
                                     .arg(1 + day % 28, 2, 10, QLatin1Char('0'));
            const bool purchase = uniform(1, 100) <= buyPercent;
            const double count = uniform(1, 10);
            const double price = uniform(100, 2000) / 100.0;
            move.bindAll({purchase ? QStringLiteral("进货") : QStringLiteral("出货"), date,
                          QStringLiteral("%1%2").arg(purchase ? "JHD" : "XSD").arg(++code, 8, 10, QLatin1Char('0')), p,
                          purchase ? count : 0.0, purchase ? price : 0.0, purchase ? count * price : 0.0,
                          purchase ? 0.0 : count, purchase ? 0.0 : price * 1.3, purchase ? 0.0 : count * price * 1.3,
                          date});
            move.execDML();
        }
    }
    db.execDML(QStringLiteral("commit transaction;"));
    db.close();
    made[moves] = path;
    return path;
}

QString freshCopy(int moves)
{
    const QString source = ledgerTemplate(moves);
    const QString work = folder().filePath(QStringLiteral("work.db"));
    QFile::remove(work);
    QFile::remove(work + QStringLiteral("-journal"));
    if (!QFile::copy(source, work))
        std::abort();
    return work;
}

// The ledger of `moves` movements costed once, made once per size.
QString costedTemplate(int moves)
{
    static std::map<int, QString> made;
    if (auto it = made.find(moves); it != made.end())
        return it->second;
    const QString path = folder().filePath(QStringLiteral("costed-%1.db").arg(moves));
    QFile::remove(path);
    if (!QFile::copy(ledgerTemplate(moves), path))
        std::abort();
    CppSQLite3DB db;
    db.open(path);
    if (CStocksBLL().CaculateCost(db) != 1)
        std::abort();
    db.close();
    made[moves] = path;
    return path;
}

// Products that end below zero (every tenth sells more than it buys) and
// ones that do not, in three bills dated after every other movement.
constexpr int kTouched[] = {10, 20, 31, 40, 52};

void addThreeBills(CppSQLite3DB& db)
{
    CppSQLite3Statement move = db.compileStatement(
        QStringLiteral("INSERT INTO Stocks(BillType,BillDate,BillCode,ProductID,InCount,InPrice,InAmount,OutCount,"
                       "SalePrice,SaleAmount,IsSystem,IsVirtual,IsCale,CreateDate) "
                       "VALUES(?,'2024-12-30',?,?,?,?,?,?,?,?,0,0,0,'2024-12-30');"));
    const struct {
        const char* code;
        bool purchase;
        int product;
    } lines[] = {{"XSD-NEW-1", false, kTouched[0]}, {"XSD-NEW-1", false, kTouched[1]},
                 {"JHD-NEW-2", true, kTouched[2]},  {"JHD-NEW-2", true, kTouched[3]},
                 {"XSD-NEW-3", false, kTouched[4]}};
    db.execDML(QStringLiteral("begin transaction;"));
    for (const auto& l : lines) {
        move.bindAll({l.purchase ? QStringLiteral("进货") : QStringLiteral("出货"), QString::fromLatin1(l.code),
                      l.product, l.purchase ? 4.0 : 0.0, l.purchase ? 9.5 : 0.0, l.purchase ? 38.0 : 0.0,
                      l.purchase ? 0.0 : 3.0, l.purchase ? 0.0 : 12.0, l.purchase ? 0.0 : 36.0});
        move.execDML();
    }
    db.execDML(QStringLiteral("commit transaction;"));
}

QString freshCostedCopyWithThreeBills(int moves)
{
    const QString work = folder().filePath(QStringLiteral("work.db"));
    QFile::remove(work);
    QFile::remove(work + QStringLiteral("-journal"));
    if (!QFile::copy(costedTemplate(moves), work))
        std::abort();
    CppSQLite3DB db;
    db.open(work);
    addThreeBills(db);
    return work;
}

// A bare connection on the file, as the floors use it.
sqlite3* openBare(const QString& path)
{
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    sqlite3_busy_timeout(db, CppSQLite3DB::kBusyTimeoutMs);
    check(sqlite3_exec(db, "PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr), db);
    return db;
}

// sql once for every row (bind sets its parameters), then the commit.
template <typename Row, typename Bind>
void updateAndCommit(sqlite3* db, const char* sql, const std::vector<Row>& rows, Bind bind)
{
    sqlite3_stmt* write = nullptr;
    check(sqlite3_prepare_v2(db, sql, -1, &write, nullptr), db);
    for (const Row& r : rows) {
        bind(write, r);
        check(sqlite3_step(write), db);
        sqlite3_reset(write);
    }
    sqlite3_finalize(write);
    check(sqlite3_exec(db, "commit transaction;", nullptr, nullptr, nullptr), db);
}

// The run as the stock pages start it, on a file fresh() makes for each
// iteration; rowsSql counts the rows the case is about.
template <typename Fresh>
void timeCosting(benchmark::State& state, Fresh fresh, const QString& rowsSql)
{
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CppSQLite3DB db;
        db.open(fresh());
        rows = db.execScalar(rowsSql);
        state.ResumeTiming();

        if (!CStocksBLL().IsHaveNewData(db) || CStocksBLL().CaculateCost(db) != 1)
            state.SkipWithError("costing failed");

        state.PauseTiming();
        if (CStocksBLL().IsHaveNewData(db) != 0)
            state.SkipWithError("rows left uncosted");
        db.close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["rows"] = rows;
}

void AfterThreeBills(benchmark::State& state)
{
    const int moves = int(state.range(0));
    // The products with a row to cost: those ending below zero keep one (the
    // start of the stretch), so each of them was costed again at every run
    // while a row to cost alone made a product due.
    {
        CppSQLite3DB db;
        db.open(freshCostedCopyWithThreeBills(moves));
        state.counters["withRowToCost"] =
            db.execScalar(QStringLiteral("SELECT count(DISTINCT ProductID) FROM Stocks WHERE IsCale<>1;"));
    }
    timeCosting(
        state, [moves] { return freshCostedCopyWithThreeBills(moves); },
        QStringLiteral("SELECT count(*) FROM Stocks WHERE ProductID IN (%1,%2,%3,%4,%5);")
            .arg(kTouched[0])
            .arg(kTouched[1])
            .arg(kTouched[2])
            .arg(kTouched[3])
            .arg(kTouched[4]));
}

// One read and one update of every row of the touched products, one
// transaction.
void AfterThreeBillsFloor(benchmark::State& state)
{
    const int moves = int(state.range(0));
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* db = openBare(freshCostedCopyWithThreeBills(moves));
        std::vector<std::pair<sqlite3_int64, double>> all;
        state.ResumeTiming();

        check(sqlite3_exec(db, "begin transaction;", nullptr, nullptr, nullptr), db);
        sqlite3_stmt* read = nullptr;
        check(sqlite3_prepare_v2(db,
                                 "SELECT StockID, LastAmount FROM Stocks WHERE ProductID=? "
                                 "ORDER BY BillDate, BillType, BillCode, StockID;",
                                 -1, &read, nullptr),
              db);
        for (int product : kTouched) {
            sqlite3_bind_int(read, 1, product);
            while (sqlite3_step(read) == SQLITE_ROW)
                all.emplace_back(sqlite3_column_int64(read, 0), sqlite3_column_double(read, 1));
            sqlite3_reset(read);
        }
        sqlite3_finalize(read);
        updateAndCommit(db, "UPDATE Stocks SET IsCale=1, IsCale2=1, LastAmount=? WHERE StockID=?;", all,
                        [](sqlite3_stmt* write, const std::pair<sqlite3_int64, double>& row) {
                            sqlite3_bind_double(write, 1, row.second + 1.0);
                            sqlite3_bind_int64(write, 2, row.first);
                        });

        state.PauseTiming();
        rows = int(all.size());
        sqlite3_close_v2(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["rows"] = rows;
}

void Costing(benchmark::State& state)
{
    const int moves = int(state.range(0));
    timeCosting(state, [moves] { return freshCopy(moves); }, QStringLiteral("SELECT count(*) FROM Stocks;"));
}

// One read of every row, then one update of every row, one transaction.
void Floor(benchmark::State& state)
{
    const int moves = int(state.range(0));
    int rows = 0;
    struct Values {
        sqlite3_int64 id;
        double v[9];
    };
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* db = openBare(freshCopy(moves));
        std::vector<Values> all;
        state.ResumeTiming();

        check(sqlite3_exec(db, "begin transaction;", nullptr, nullptr, nullptr), db);
        sqlite3_stmt* read = nullptr;
        check(sqlite3_prepare_v2(db,
                                 "SELECT StockID, SortID, BillType, BillDate, IsSystem, IsVirtual, IsCale, IsCale2, "
                                 "InCount, InPrice, InAmount, OutCount, OutPrice, OutAmount, LastCount, LastPrice, "
                                 "LastAmount FROM Stocks;",
                                 -1, &read, nullptr),
              db);
        while (sqlite3_step(read) == SQLITE_ROW) {
            Values v{sqlite3_column_int64(read, 0), {}};
            (void)sqlite3_column_text16(read, 2);
            (void)sqlite3_column_text16(read, 3);
            for (int i = 0; i < 9; ++i)
                v.v[i] = sqlite3_column_double(read, 8 + i);
            all.push_back(v);
        }
        sqlite3_finalize(read);
        int sortId = 1;
        updateAndCommit(db,
                        "UPDATE Stocks SET SortID=?, IsCale=1, IsCale2=1, IsVirtual=0, InCount=?, InPrice=?, "
                        "InAmount=?, OutCount=?, OutPrice=?, OutAmount=?, LastCount=?, LastPrice=?, "
                        "LastAmount=? WHERE StockID=?;",
                        all, [&sortId](sqlite3_stmt* write, const Values& v) {
                            sqlite3_bind_int(write, 1, sortId += 2);
                            for (int i = 0; i < 9; ++i)
                                sqlite3_bind_double(write, 2 + i, v.v[i] + 1.0);
                            sqlite3_bind_int64(write, 11, v.id);
                        });

        state.PauseTiming();
        rows = int(all.size());
        sqlite3_close_v2(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["rows"] = rows;
}

double fastest(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

// Five runs; the fastest run is the least disturbed one.
void fiveRuns(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true);
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10000)->Arg(100000);
    fiveRuns(b);
}

BENCHMARK(Costing)->Apply(sizes);
BENCHMARK(Floor)->Apply(sizes);

// Each iteration copies the whole ledger first (untimed): a few of them.
void changed(benchmark::internal::Benchmark* b)
{
    b->Arg(100000)->Iterations(5);
    fiveRuns(b);
}

BENCHMARK(AfterThreeBills)->Apply(changed);
BENCHMARK(AfterThreeBillsFloor)->Apply(changed);

// From the fastest run of each: the costing time over the floor's at both
// sizes, and the per-row cost at 100,000 over that at 10,000.
void PrintFigures(const BenchMain::FiguresReporter& figures)
{
    const BenchMain::FloorTable table(20, "costing from scratch");
    const char* const sizes[] = {"10000", "100000"};
    double perRow[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const auto* costing = figures.Find(std::string("Costing/") + sizes[i], "min");
        const auto* floor = figures.Find(std::string("Floor/") + sizes[i], "min");
        if (!costing || !floor)
            continue;
        const double rows = costing->counters.count("rows") ? costing->counters.at("rows") : 0.0;
        table.Row(std::string(sizes[i]) + " movements", long(rows), costing->realMs, floor->realMs);
        perRow[i] = rows > 0 ? costing->realMs / rows : 0.0;
    }
    if (perRow[0] > 0 && perRow[1] > 0)
        std::printf("%.2f ms per 1,000 rows at 100,000; per-row cost at 100,000 over 10,000: %.2f (1 = linear "
                    "growth)\n",
                    perRow[1] * 1000.0, perRow[1] / perRow[0]);

    const BenchMain::FloorTable changedTable(20, "costing after 3 new bills touching 5 products");
    const auto* after = figures.Find("AfterThreeBills/100000", "min");
    const auto* afterFloor = figures.Find("AfterThreeBillsFloor/100000", "min");
    if (after && afterFloor) {
        const double rows = after->counters.count("rows") ? after->counters.at("rows") : 0.0;
        changedTable.Row("5 of 2,000 products", long(rows), after->realMs, afterFloor->realMs);
        if (after->counters.count("withRowToCost"))
            std::printf("products with a row to cost (all of them costed at every run before): %.0f\n",
                        after->counters.at("withRowToCost"));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const BenchMain::OwnLog log(folder().path(), "qvbench-costing");
    return BenchMain::Program(argc, argv).RunAndPrint(PrintFigures);
}
