// 统计 of the stock statistics report on the generated shop of three years
// (2,000 products, 50,000 bills): after 100 new sales (the costing of the
// products they changed, then the fill of the grid) and after a full
// recost (every product costed again, then the fill). The floor is
// CStocksBLL::GetStocks alone, read to its last row, for the same period
// in the same run; a full recost must also read and write every ledger row,
// so its floor adds one read of every row and one update of each, in one
// transaction, through the bare SQLite C API (the values written back as
// they are, so the shop stays as it was). The figures print as time over
// floor.
#include "BareLedger.h"
#include "BenchMain.h"
#include "BenchProgramShop.h"
#include "BenchShop.h"
#include "CStockContainerDlg.h"
#include "CStockReportDlg.h"
#include "HeadlessMainServices.h"
#include "ShopFixture.h"
#include "ShopGenerator.h"

#include <CStocksBLL.h>

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

const QDate kFrom(2024, 1, 1);
const QDate kTo(2024, 12, 31);

std::unique_ptr<HeadlessMainServices> g_main;
std::unique_ptr<CStockContainerDlg> g_page;
QString g_customer;
QStringList g_products;

CStockReportDlg& report()
{
    if (!g_page) {
        g_main = BenchProgramShop::OpenAsOwner();
        g_page = std::make_unique<CStockContainerDlg>(*g_main);
        g_page->resize(1000, 600);
        g_page->show();
        QApplication::processEvents();
        g_page->Report()->BeginPicker()->setDate(kFrom);
        g_page->Report()->EndPicker()->setDate(kTo);
        CppSQLite3DB& db = g_main->m_db;
        g_customer = db.execScalarStr(QStringLiteral("SELECT CompanyName FROM Companies WHERE CompanyType=1 LIMIT 1"));
        CppSQLite3Query q = db.execQuery(QStringLiteral("SELECT ProductName FROM Products ORDER BY ProductID LIMIT 100"));
        for (; !q.eof(); q.nextRow())
            g_products << q.getStringField(0);
    }
    return *g_page->Report();
}

// 100 sales of one line each, on 100 products, as the bill page saves them.
void AddSales()
{
    ShopFixture shop(g_main->m_db);
    for (const QString& name : g_products)
        (void)shop.Sale({g_customer, QStringLiteral("2024-12-20"), {{name, 1, 10}}});
}

void MarkAllUncosted()
{
    g_main->m_db.execDML(QStringLiteral("UPDATE Stocks SET IsCale=0, IsCale2=0 WHERE BillType<>'期初';"));
}

long Floor()
{
    long count = 0;
    CppSQLite3Query q = CStocksBLL().GetStocks(g_main->m_db, {}, QStringLiteral("2024-01-01"),
                                               QStringLiteral("2024-12-31"), count, {});
    long rows = 0;
    for (; !q.eof(); q.nextRow())
        rows += q.getIntField(0) > 0;
    return rows;
}

// Every ledger row read, then written back as it was; the rows.
long LedgerFloor()
{
    return BareSqlite::RewriteLedger(BenchProgramShop::Folder().filePath(QStringLiteral("data.db")),
                                     CppSQLite3DB::kBusyTimeoutMs);
}

void BM_Floor(benchmark::State& state)
{
    (void)report();
    for (auto _ : state)
        benchmark::DoNotOptimize(Floor());
}

void BM_StatisticsAfterSales(benchmark::State& state)
{
    CStockReportDlg& r = report();
    for (auto _ : state) {
        state.PauseTiming();
        AddSales();
        state.ResumeTiming();
        r.OnStatistics();
    }
}

void BM_StatisticsAfterFullRecost(benchmark::State& state)
{
    CStockReportDlg& r = report();
    for (auto _ : state) {
        state.PauseTiming();
        MarkAllUncosted();
        state.ResumeTiming();
        r.OnStatistics();
    }
}

double TimeMs(void (*prepare)(), CStockReportDlg& r)
{
    prepare();
    QElapsedTimer t;
    t.start();
    r.OnStatistics();
    return t.nsecsElapsed() / 1e6;
}

}  // namespace

BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatisticsAfterSales)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StatisticsAfterFullRecost)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    BenchProgramShop::App app(argc, argv);
    if (!app.FlagsKnown())
        return 1;
    CStockReportDlg& r = report();
    r.OnStatistics();  // the shop as generated, costed once
    app.RunBenchmarks();

    long rows = 0;
    const double floor = BenchMain::BestMs([&rows] { rows = Floor(); });
    const double ledgerFloor = BenchMain::BestMs([] { (void)LedgerFloor(); });
    const double sales = TimeMs(&AddSales, r);
    const double full = TimeMs(&MarkAllUncosted, r);
    const BenchMain::FloorTable table(34, "统计");
    table.Row("after 100 new sales", rows, sales, floor);
    table.Row("after a full recost", rows, full, floor + ledgerFloor);
    // To set beside the costing benchmark's time per row.
    const int ledger = g_main->m_db.execScalar(QStringLiteral("SELECT count(*) FROM Stocks;"));
    std::printf("full recost: %d ledger rows, %.2f ms per 1,000 rows (its time less the floor)\n", ledger,
                ledger > 0 ? (full - floor) * 1000.0 / ledger : 0.0);
    g_page.reset();
    g_main.reset();
    return 0;
}
