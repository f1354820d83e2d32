// The profit report on the generated shop of three years (costed once
// before timing): the summary of 2024 by customer and by product, and the
// detail by customer of 2024-06, each filled into the page's grid. The
// floor of each is the library query alone, read to its last row, in the
// same run; the figures print as time over floor.
#include "BenchMain.h"
#include "BenchProgramShop.h"
#include "BenchShop.h"
#include "CProfitReportDlg.h"
#include "HeadlessMainServices.h"
#include "ShopGenerator.h"

#include <CQueryCondListDlg.h>
#include <CSkinEdit.h>
#include <CStocksBLL.h>

#include <QApplication>
#include <QDateEdit>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<HeadlessMainServices> g_main;
std::unique_ptr<CProfitReportDlg> g_page;

struct Case {
    const char* name;
    int groupBy;  // 1 customer, 2 product
    bool detail;
    QDate from, to;
};
const Case kCases[] = {{"summary by customer (2024)", 1, false, QDate(2024, 1, 1), QDate(2024, 12, 31)},
                       {"summary by product (2024)", 2, false, QDate(2024, 1, 1), QDate(2024, 12, 31)},
                       {"detail by customer (2024-06)", 1, true, QDate(2024, 6, 1), QDate(2024, 6, 30)}};

CProfitReportDlg& page()
{
    if (!g_page) {
        g_main = BenchProgramShop::OpenAsOwner();
        (void)CStocksBLL().CaculateCost(g_main->m_db);
        g_page = std::make_unique<CProfitReportDlg>(*g_main);
        g_page->resize(1000, 600);
        g_page->show();
        QApplication::processEvents();
    }
    return *g_page;
}

// The page on the case's grouping, view and period.
void Prepare(const Case& c)
{
    CProfitReportDlg& p = page();
    if (p.View() == 2)
        p.OnButtonBack();
    if (p.GroupBy() != c.groupBy) {
        p.OpenGroupList();
        p.CondList()->Commit(c.groupBy == 1 ? QStringLiteral("按客户") : QStringLiteral("按货品"), {}, {});
    }
    p.BeginPicker()->setDate(c.from);
    p.EndPicker()->setDate(c.to);
    if (c.detail)
        p.OnButtonDetail();
}

long Floor(const Case& c)
{
    long count = 0;
    CStocksBLL stocks;
    CppSQLite3DB& db = g_main->m_db;
    const QString from = c.from.toString(QStringLiteral("yyyy-MM-dd")), to = c.to.toString(QStringLiteral("yyyy-MM-dd"));
    CppSQLite3Query q = c.detail ? stocks.GetProfitDetailByCustProd(db, c.groupBy, {}, from, to, count)
                                 : c.groupBy == 1 ? stocks.GetProfitSumByCust(db, {}, from, to, count)
                                                  : stocks.GetProfitSumByProd(db, {}, from, to, count);
    long rows = 0;
    for (; !q.eof(); q.nextRow())
        rows += !q.getStringField(0).isEmpty();
    return rows;
}

void BM_Page(benchmark::State& state)
{
    const Case& c = kCases[state.range(0)];
    Prepare(c);
    for (auto _ : state)
        page().QueryReport();
    state.SetLabel(c.name);
}

void BM_Floor(benchmark::State& state)
{
    const Case& c = kCases[state.range(0)];
    (void)page();
    for (auto _ : state)
        benchmark::DoNotOptimize(Floor(c));
    state.SetLabel(c.name);
}

}  // namespace

BENCHMARK(BM_Page)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchProgramShop::App app(argc, argv);
    if (!app.FlagsKnown())
        return 1;
    (void)page();
    app.RunBenchmarks();

    const BenchMain::FloorTable table(32, "view");
    for (const Case& c : kCases) {
        Prepare(c);
        long rows = 0;
        table.TimedRow(c.name, rows, [] { page().QueryReport(); }, [&] { rows = Floor(c); });
    }
    g_page.reset();
    g_main.reset();
    return 0;
}
