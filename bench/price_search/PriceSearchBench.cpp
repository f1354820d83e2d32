// The price search on a generated shop of 50,000 products: a fresh search
// for a common keyword (every product holds it) and for a rarer one, and
// the turn to the last page, each read to its last row as the page reads
// it. The floor is one pass of the search's filter over the product table
// through the bare SQLite C API, timed in the same run; the figures print
// as time over floor. A page turn should stay well under 0.2 s.
#include "CProductsBLL.h"
#include "CppSQLite3DB.h"
#include "BenchMain.h"
#include "BenchShop.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kProducts = 50000;
// Rows of a page in a main window of 1024 x 768.
constexpr long kPageSize = 14;
const QString kCommon = QStringLiteral("货品");
const QString kRare = QStringLiteral("123");

ShopGenerator::Size shopSize()
{
    ShopGenerator::Size size;
    size.products = kProducts;
    size.bills = 2000;
    return size;
}

QString shopFile() { return BenchShop::File(shopSize()); }

CppSQLite3DB& shop() { return BenchShop::Connection(shopSize()); }

// One page as the page reads it: every field of its record.
long searchPage(const QString& key, long page)
{
    long total = 0, pageCount = 0;
    CppSQLite3Query q = CProductsBLL().GetProductByPage(shop(), key, kPageSize, total, page, pageCount, true, false);
    long rows = 0;
    for (; !q.eof(); q.nextRow()) {
        benchmark::DoNotOptimize(q.getStringField(QStringLiteral("ProductName")));
        benchmark::DoNotOptimize(q.getFloatField(QStringLiteral("CurStock")));
        benchmark::DoNotOptimize(q.getStringField(QStringLiteral("UnitName")));
        benchmark::DoNotOptimize(q.getFloatField(QStringLiteral("InPrice")));
        benchmark::DoNotOptimize(q.getFloatField(QStringLiteral("WholesalePrice")));
        benchmark::DoNotOptimize(q.getFloatField(QStringLiteral("Price")));
        benchmark::DoNotOptimize(q.getIntField(QStringLiteral("ProductID")));
        benchmark::DoNotOptimize(q.getStringField(QStringLiteral("ProductCode")));
        ++rows;
    }
    benchmark::DoNotOptimize(total);
    return rows;
}

long lastPage(const QString& key)
{
    long total = 0, page = 1, pageCount = 0;
    (void)CProductsBLL().GetProductByPage(shop(), key, kPageSize, total, page, pageCount, true, false);
    return pageCount;
}

// The floor: one pass over the product table with the search's filter
// (a search must test every product against the key, if only to count the
// matches), bare C API.
long bareScan(const QString& key)
{
    static sqlite3* db = nullptr;
    if (!db)
        sqlite3_open_v2(shopFile().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT ProductID, ProductName, ProductCode, SearchCode FROM Products WHERE ProductName LIKE ?1 "
                       "ESCAPE '\\' OR ProductCode LIKE ?1 ESCAPE '\\' OR SearchCode LIKE ?1 ESCAPE '\\';",
                       -1, &st, nullptr);
    const QByteArray pattern = (QLatin1Char('%') + key + QLatin1Char('%')).toUtf8();
    sqlite3_bind_text(st, 1, pattern.constData(), -1, SQLITE_TRANSIENT);
    long rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_text16(st, 1));
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

void BM_FloorScanCommon(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bareScan(kCommon));
}

void BM_FloorScanRare(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bareScan(kRare));
}

void BM_FreshSearchCommon(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(searchPage(kCommon, 1));
}

void BM_LastPageCommon(benchmark::State& state)
{
    const long last = lastPage(kCommon);
    for (auto _ : state)
        benchmark::DoNotOptimize(searchPage(kCommon, last));
}

void BM_FreshSearchRare(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(searchPage(kRare, 1));
}

void BM_LastPageRare(benchmark::State& state)
{
    const long last = lastPage(kRare);
    for (auto _ : state)
        benchmark::DoNotOptimize(searchPage(kRare, last));
}


}  // namespace

BENCHMARK(BM_FloorScanCommon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorScanRare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreshSearchCommon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LastPageCommon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreshSearchRare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LastPageRare)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchMain::Program program(argc, argv);
    if (!program.FlagsKnown())
        return 1;
    (void)shop();  // the shop is made before anything is timed
    program.RunBenchmarks();
    using BenchMain::BestMs;
    const double floorCommon = BestMs([] { bareScan(kCommon); });
    const double floorRare = BestMs([] { bareScan(kRare); });
    const long lastCommon = lastPage(kCommon);
    const long lastRare = lastPage(kRare);
    const BenchMain::FloorTable table(36, "search");
    table.Row("fresh search \"货品\" (all match)", kPageSize, BestMs([] { searchPage(kCommon, 1); }), floorCommon);
    table.Row("last page \"货品\"", kPageSize, BestMs([&] { searchPage(kCommon, lastCommon); }), floorCommon);
    table.Row("fresh search \"123\"", kPageSize, BestMs([] { searchPage(kRare, 1); }), floorRare);
    table.Row("last page \"123\"", kPageSize, BestMs([&] { searchPage(kRare, lastRare); }), floorRare);
    return 0;
}
