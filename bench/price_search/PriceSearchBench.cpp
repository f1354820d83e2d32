// The price search on a generated shop of 50,000 products: a fresh search
// for a common keyword (every product holds it) and for a rarer one, and
// the turn to the last page, each read to its last row as the page reads
// it. The floor is one scan of the product table through the bare SQLite
// C API, timed in the same run; the figures print as time over floor. A
// page turn should stay well under 0.2 s.
#include "CProductsBLL.h"
#include "CppSQLite3DB.h"
#include "BenchShop.h"

#include <BenchFigures.h>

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

// The floor: one pass over the product table, bare C API.
long bareScan()
{
    static sqlite3* db = nullptr;
    if (!db)
        sqlite3_open_v2(shopFile().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT ProductID, ProductName, ProductCode, SearchCode FROM Products;", -1, &st, nullptr);
    long rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_text16(st, 1));
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

void BM_FloorScan(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bareScan());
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

BENCHMARK(BM_FloorScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreshSearchCommon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LastPageCommon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreshSearchRare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LastPageRare)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    (void)shop();  // the shop is made before anything is timed
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    using BenchShop::BestMs;
    const double floor = BestMs([] { bareScan(); });
    struct Figure {
        const char* name;
        const QString& key;
        long page;
    };
    const Figure figures[] = {
        {"fresh search \"货品\" (all match)", kCommon, 1},
        {"last page \"货品\"", kCommon, lastPage(kCommon)},
        {"fresh search \"123\"", kRare, 1},
        {"last page \"123\"", kRare, lastPage(kRare)},
    };
    BenchMain::PrintFloorHead(36, "search");
    for (const Figure& f : figures) {
        long rows = 0;
        const double ms = BestMs([&] { rows = searchPage(f.key, f.page); });
        BenchMain::PrintFloorRow(36, f.name, rows, ms, floor);
    }
    return 0;
}
