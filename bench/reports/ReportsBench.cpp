// The reports on a generated shop of about three years (2,000 products,
// 500 partners, 50,000 bills with 250,000 lines, costed): stock statistics,
// profit by customer and by product, receivables and payables, and the
// stock flow list of one month, each read to its last row. Each report's
// floor is one aggregate query over the same rows through the bare SQLite
// C API, timed in the same run; the figures print as time over floor.
// QV_BENCH_BILLS changes the number of bills (e.g. 5000 to see growth).
#include "CRecPayBLL.h"
#include "CStocksBLL.h"
#include "CppSQLite3DB.h"
#include "BenchShop.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

ShopGenerator::Size shopSize()
{
    ShopGenerator::Size size;
    if (const char* bills = std::getenv("QV_BENCH_BILLS"))
        size.bills = std::atoi(bills);
    return size;
}

QString shopFile() { return BenchShop::File(shopSize()); }

CppSQLite3DB& shop() { return BenchShop::Connection(shopSize()); }

long drain(CppSQLite3Query q)
{
    long rows = 0;
    for (; !q.eof(); q.nextRow())
        ++rows;
    return rows;
}

const QString kFrom = QStringLiteral("2022-01-01");
const QString kTo = QStringLiteral("2024-12-31");

void BM_StockStatistics(benchmark::State& state)
{
    long count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(drain(CStocksBLL().GetStocks(shop(), {}, QStringLiteral("2023-01-01"),
                                                              QStringLiteral("2023-12-31"), count, {})));
    state.counters["rows"] = double(count);
}

void BM_ProfitByCustomer(benchmark::State& state)
{
    long count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(drain(CStocksBLL().GetProfitSumByCust(shop(), {}, kFrom, kTo, count)));
    state.counters["rows"] = double(count);
}

void BM_ProfitByProduct(benchmark::State& state)
{
    long count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(drain(CStocksBLL().GetProfitSumByProd(shop(), {}, kFrom, kTo, count)));
    state.counters["rows"] = double(count);
}

void BM_Receivables(benchmark::State& state)
{
    long count = 0;
    QString err;
    for (auto _ : state)
        benchmark::DoNotOptimize(drain(CRecPayBLL().GetRecLists(shop(), QStringLiteral("2024-01-01"), kTo, {}, {},
                                                                count, err)));
    state.counters["rows"] = double(count);
}

void BM_Payables(benchmark::State& state)
{
    long count = 0;
    QString err;
    for (auto _ : state)
        benchmark::DoNotOptimize(drain(CRecPayBLL().GetPayLists(shop(), QStringLiteral("2024-01-01"), kTo, {}, {},
                                                                count, err)));
    state.counters["rows"] = double(count);
}

void BM_StockFlowMonth(benchmark::State& state)
{
    long count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(drain(CStocksBLL().GetStockList(shop(), 0, {}, {}, QStringLiteral("2024-06-01"),
                                                                 QStringLiteral("2024-06-30"), count)));
    state.counters["rows"] = double(count);
}

// The floors: one aggregate over the same rows, bare C API.
void bare(benchmark::State& state, const char* sql)
{
    shop();
    sqlite3* db = nullptr;
    sqlite3_open_v2(shopFile().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
            std::abort();
        }
        long rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            ++rows;
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_close(db);
}

const char* const kFloorLedger = "SELECT ProductID, sum(InCount), sum(round(InAmount,2)), sum(OutCount), sum(round(OutAmount,2)), "
    "max(SortID) FROM Stocks GROUP BY ProductID";

void BM_FloorLedger(benchmark::State& state) { bare(state, kFloorLedger); }

const char* const kFloorSaleRows = "SELECT CompanyName, sum(OutCount), sum(SaleAmount), sum(round(OutAmount,2)) FROM Stocks "
    "WHERE BillType='出货' GROUP BY CompanyName";

void BM_FloorSaleRows(benchmark::State& state) { bare(state, kFloorSaleRows); }

const char* const kFloorDebts = "SELECT CompanyID, sum(OweAmount) FROM (SELECT CompanyID, OweAmount FROM SaleBills UNION ALL "
    "SELECT CompanyID, InAmount FROM Account WHERE ProjectType=2) GROUP BY CompanyID";

void BM_FloorDebts(benchmark::State& state) { bare(state, kFloorDebts); }

const char* const kFloorMonthLines = "SELECT count(*) FROM SaleBills A JOIN SaleBillItems B ON B.BillCode=A.BillCode "
    "WHERE A.BillDate BETWEEN '2024-06-01' AND '2024-06-30'";

void BM_FloorMonthLines(benchmark::State& state) { bare(state, kFloorMonthLines); }

}  // namespace

BENCHMARK(BM_FloorLedger)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockStatistics)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorSaleRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfitByCustomer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfitByProduct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorDebts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Receivables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Payables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorMonthLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockFlowMonth)->Unit(benchmark::kMillisecond);

// Best of three runs of a report and of its floor, printed as a ratio.
namespace {
using BenchShop::BestMs;
long bareRows(const char* sql)
{
    static sqlite3* db = nullptr;
    if (!db)
        sqlite3_open_v2(shopFile().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    long rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        ++rows;
    sqlite3_finalize(st);
    return rows;
}
}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    long n = 0;
    QString err;
    struct Figure {
        const char* name;
        double report;
        double floor;
    };
    const Figure figures[] = {
        {"stock statistics (one year)",
         BestMs([&] { drain(CStocksBLL().GetStocks(shop(), {}, QStringLiteral("2023-01-01"), QStringLiteral("2023-12-31"), n, {})); }),
         BestMs([] { bareRows(kFloorLedger); })},
        {"profit by customer", BestMs([&] { drain(CStocksBLL().GetProfitSumByCust(shop(), {}, kFrom, kTo, n)); }),
         BestMs([] { bareRows(kFloorSaleRows); })},
        {"profit by product", BestMs([&] { drain(CStocksBLL().GetProfitSumByProd(shop(), {}, kFrom, kTo, n)); }),
         BestMs([] { bareRows(kFloorSaleRows); })},
        {"receivables", BestMs([&] { drain(CRecPayBLL().GetRecLists(shop(), QStringLiteral("2024-01-01"), kTo, {}, {}, n, err)); }),
         BestMs([] { bareRows(kFloorDebts); })},
        {"payables", BestMs([&] { drain(CRecPayBLL().GetPayLists(shop(), QStringLiteral("2024-01-01"), kTo, {}, {}, n, err)); }),
         BestMs([] { bareRows(kFloorDebts); })},
        {"stock flow (one month)",
         BestMs([&] { drain(CStocksBLL().GetStockList(shop(), 0, {}, {}, QStringLiteral("2024-06-01"), QStringLiteral("2024-06-30"), n)); }),
         BestMs([] { bareRows(kFloorMonthLines); })},
    };
    std::printf("\n%-30s %12s %12s %8s\n", "report", "ms", "floor ms", "ratio");
    for (const Figure& f : figures)
        std::printf("%-30s %12.2f %12.2f %8.2f\n", f.name, f.report, f.floor, f.report / f.floor);
    return 0;
}
