// The journal page on the generated three-year shop: the detailed view of
// one year (bills with a paid amount, receipts and payments, entries) and
// of half a year, filled as the page fills it, and a scroll through the
// year from top to bottom. The floor is the same rows read through the
// bare SQLite C API into the grid core (a GridModel without a view), timed
// in the same run; the figures print as time over floor, and the half year
// against the year shows that the fill stays linear.
#include "BenchMain.h"
#include "BenchShop.h"
#include "CAccFlowDlg.h"
#include "CSpreadGrid.h"
#include "GridModel.h"
#include "HeadlessMainServices.h"

#include <QApplication>
#include <QFileInfo>
#include <QScrollBar>
#include <QTableView>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

const QDateTime kYearStart(QDate(2023, 1, 1), QTime(0, 0));
const QDateTime kYearEnd(QDate(2023, 12, 31), QTime(23, 59, 59));
const QDateTime kHalfEnd(QDate(2023, 6, 30), QTime(23, 59, 59));

// The rows of the detailed view, as the business library asks for them.
const char* const kDetailSql =
    "SELECT SaleID AS AccountID, BillDate AS AccountDate, BillCode, GetAmount AS InAmount, 0 AS OutAmount, "
    "CASE WHEN ifnull(Remark,'')='' THEN '销售货品' ELSE Remark END AS AccountDesp, CompanyName, "
    "'销售收入' AS ProjectName, 1 AS ProjectType, '收入' AS AccountType FROM SaleBills "
    "WHERE BillDate BETWEEN ?1 AND ?2 AND abs(ifnull(GetAmount,0))>=0.000000005 "
    "UNION ALL SELECT PurID, BillDate, BillCode, 0, GetAmount, "
    "CASE WHEN ifnull(Remark,'')='' THEN '购进货品' ELSE Remark END, CompanyName, '进货支出', 1, '支出' "
    "FROM PurBills WHERE BillDate BETWEEN ?1 AND ?2 AND abs(ifnull(GetAmount,0))>=0.000000005 "
    "UNION ALL SELECT AccountID, AccountDate, AccountCode, ifnull(InAmount,0), ifnull(OutAmount,0), "
    "AccountDesp, CompanyName, ProjectName, ProjectType, AccountType FROM Account "
    "WHERE ifnull(ProjectType,0)<>1 AND AccountDate BETWEEN ?1 AND ?2 AND "
    "(abs(ifnull(InAmount,0))+abs(ifnull(OutAmount,0)))>=0.000000005 "
    "ORDER BY AccountDate, AccountType DESC, ProjectType, BillCode";

ShopGenerator::Size shopSize() { return ShopGenerator::Size(); }

struct Page {
    HeadlessMainServices main;
    std::unique_ptr<CAccFlowDlg> dlg;
};

Page& page()
{
    static Page* p = [] {
        const QString file = BenchShop::File(shopSize());
        auto* made = new Page;
        made->main.m_db.open(file);
        made->main.m_dbCfg.open(QFileInfo(file).absolutePath() + QStringLiteral("/syscfg"));
        made->main.LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
        made->dlg = std::make_unique<CAccFlowDlg>(made->main);
        made->dlg->resize(1000, 700);
        made->dlg->show();
        QApplication::processEvents();
        return made;
    }();
    return *p;
}

int fill(const QDateTime& end)
{
    page().dlg->FillJournal(kYearStart, end, true);
    return page().dlg->UsedRows();
}

// From the top to the bottom of the filled year, a screen at a time, each
// step painted.
void scrollYear()
{
    QScrollBar* bar = nullptr;
    for (QTableView* view : page().dlg->Grid()->findChildren<QTableView*>())
        if (view->verticalScrollBar()->maximum() > 0)
            bar = view->verticalScrollBar();
    if (!bar)
        return;
    for (int v = 0; v <= bar->maximum(); v += bar->pageStep()) {
        bar->setValue(v);
        QApplication::processEvents();
    }
    bar->setValue(0);
}

// The floor: the same rows through the bare C API into a GridModel.
int bareFill(const char* to)
{
    static sqlite3* db = nullptr;
    if (!db)
        sqlite3_open_v2(BenchShop::File(shopSize()).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    GridModel model;
    model.setColumnCount(14);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kDetailSql, -1, &st, nullptr);
    sqlite3_bind_text(st, 1, "2023-01-01", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, to, -1, SQLITE_STATIC);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        model.setRowCount(rows + 1);
        for (int c = 0; c < 10; ++c)
            model.setText(rows, c + 1,
                          QString::fromUtf16(static_cast<const char16_t*>(sqlite3_column_text16(st, c))));
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

void BM_FloorYear(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bareFill("2023-12-31"));
}

void BM_FillYear(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fill(kYearEnd));
}

void BM_FillHalfYear(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fill(kHalfEnd));
}

void BM_ScrollYear(benchmark::State& state)
{
    fill(kYearEnd);
    for (auto _ : state)
        scrollYear();
}

}  // namespace

BENCHMARK(BM_FloorYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillHalfYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollYear)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchMain::App app(argc, argv);
    if (!app.FlagsKnown())
        return 1;
    (void)page();  // the shop and the page are made before anything is timed
    app.RunBenchmarks();
    using BenchMain::BestMs;
    const double floorYear = BestMs([] { bareFill("2023-12-31"); });
    const double floorHalf = BestMs([] { bareFill("2023-06-30"); });
    const int rowsYear = fill(kYearEnd);
    const int rowsHalf = fill(kHalfEnd);
    const double year = BestMs([] { fill(kYearEnd); });
    const double half = BestMs([] { fill(kHalfEnd); });
    fill(kYearEnd);
    const double scroll = BestMs([] { scrollYear(); });
    const BenchMain::FloorTable table(28, "journal");
    table.Row("fill, detailed, one year", rowsYear - 2, year, floorYear);
    table.Row("fill, detailed, half year", rowsHalf - 2, half, floorHalf);
    table.Row("scroll through the year", rowsYear - 2, scroll, floorYear);
    BenchMain::PrintGrowth(year, half, rowsYear, rowsHalf);
    return 0;
}
