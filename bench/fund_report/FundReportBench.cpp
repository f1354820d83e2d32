// The fund statistics report on the generated three-year shop: the summary
// per item over the three years, and the detail of "销售收入" grouped under
// its header and subtotal rows for one year and for half a year, filled as
// the page fills them. The floor is the same query read through the bare
// SQLite C API into the grid core (a GridModel without a view), timed in
// the same run; the figures print as time over floor, and the half year
// against the year shows that the grouped fill stays linear.
#include "BenchMain.h"
#include "BenchShop.h"
#include "CAccReportDlg.h"
#include "CPeriodRow.h"
#include "CSpreadGrid.h"
#include "GridModel.h"
#include "HeadlessMainServices.h"
#include "IniFile.h"
#include "SpreadApi.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

const QDate kFirst(2022, 1, 1);
const QDate kLast(2024, 12, 31);
const QDate kYearStart(2023, 1, 1);
const QDate kYearEnd(2023, 12, 31);
const QDate kHalfEnd(2023, 6, 30);

// The summary as the business library asks for it.
const char* const kSummarySql =
    "SELECT AccountType, ProjectName, sum(ifnull(InAmount,0)) AS InAmount, sum(ifnull(OutAmount,0)) AS OutAmount "
    "FROM Account WHERE AccountDate BETWEEN ?1 AND ?2 AND AccountType LIKE '%' AND ProjectName LIKE '%' AND "
    "(abs(ifnull(InAmount,0))+abs(ifnull(OutAmount,0)))>=0.000000005 "
    "GROUP BY ProjectName, AccountType ORDER BY AccountType DESC, ProjectName";

// The detail rows of one item and kind.
const char* const kDetailSql =
    "SELECT * FROM (SELECT SaleID AS AccountID, BillDate AS AccountDate, BillCode, GetAmount AS InAmount, "
    "0 AS OutAmount, CASE WHEN ifnull(Remark,'')='' THEN '销售货品' ELSE Remark END AS AccountDesp, CompanyName, "
    "'销售收入' AS ProjectName, 1 AS ProjectType, '收入' AS AccountType FROM SaleBills "
    "WHERE BillDate BETWEEN ?1 AND ?2 AND abs(ifnull(GetAmount,0))>=0.000000005 "
    "UNION ALL SELECT PurID, BillDate, BillCode, 0, GetAmount, "
    "CASE WHEN ifnull(Remark,'')='' THEN '购进货品' ELSE Remark END, CompanyName, '进货支出', 1, '支出' "
    "FROM PurBills WHERE BillDate BETWEEN ?1 AND ?2 AND abs(ifnull(GetAmount,0))>=0.000000005 "
    "UNION ALL SELECT AccountID, AccountDate, AccountCode, ifnull(InAmount,0), ifnull(OutAmount,0), "
    "AccountDesp, CompanyName, ProjectName, ProjectType, AccountType FROM Account "
    "WHERE ifnull(ProjectType,0)<>1 AND AccountDate BETWEEN ?1 AND ?2 AND "
    "(abs(ifnull(InAmount,0))+abs(ifnull(OutAmount,0)))>=0.000000005) "
    "WHERE ProjectName='销售收入' AND AccountType='收入' "
    "ORDER BY AccountType DESC, AccountDate, ProjectName, ProjectType, BillCode";

ShopGenerator::Size shopSize() { return ShopGenerator::Size(); }

struct Page {
    HeadlessMainServices main;
    std::unique_ptr<CAccReportDlg> summary;
    std::unique_ptr<CAccReportDlg> detail;
};

std::unique_ptr<CAccReportDlg> makePage(HeadlessMainServices& main)
{
    return BenchMain::ShownPage<CAccReportDlg>(main, 1000, 700);
}

Page& page()
{
    static Page* p = [] {
        const QString file = BenchShop::File(shopSize());
        auto* made = new Page;
        const QString folder = QFileInfo(file).absolutePath() + QLatin1Char('/');
        made->main.m_db.open(file);
        made->main.m_dbCfg.open(folder + QStringLiteral("syscfg"));
        made->main.LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
        made->main.m_strAppFolder = folder;
        IniFile::writeString(folder + QStringLiteral("QVMain.ini"), QStringLiteral("QUERYALLACC"),
                             QStringLiteral("SHOWACCGROUPDATA"), QStringLiteral("1"));
        made->summary = makePage(made->main);
        made->detail = makePage(made->main);
        CAccReportDlg& d = *made->detail;
        d.Period()->Set(kYearStart, kYearEnd, QStringLiteral("自定义"));
        d.RunReport();
        for (int r = 2; r <= SSGetMaxRows(d.Grid()); ++r)
            if (SSGetText(d.Grid(), CAccReportDlg::kColName, r) == QStringLiteral("销售收入")) {
                d.OpenDetail(r);
                break;
            }
        return made;
    }();
    return *p;
}

int fillSummary()
{
    CAccReportDlg& d = *page().summary;
    d.Period()->Set(kFirst, kLast, QStringLiteral("自定义"));
    d.RunReport();
    return d.ResultCount();
}

int fillDetail(const QDate& end)
{
    CAccReportDlg& d = *page().detail;
    d.Period()->Set(kYearStart, end, QStringLiteral("自定义"));
    d.RunReport();
    return d.ResultCount();
}

// The floor: the same rows through the bare C API into a GridModel.
int bareFill(const char* sql, const char* from, const char* to, int cols)
{
    static sqlite3* db = nullptr;
    if (!db)
        sqlite3_open_v2(BenchShop::File(shopSize()).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    GridModel model;
    model.setColumnCount(11);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    sqlite3_bind_text(st, 1, from, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, to, -1, SQLITE_STATIC);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        model.setRowCount(rows + 1);
        for (int c = 0; c < cols; ++c)
            model.setText(rows, c + 1,
                          QString::fromUtf16(static_cast<const char16_t*>(sqlite3_column_text16(st, c))));
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

int floorSummary() { return bareFill(kSummarySql, "2022-01-01", "2024-12-31", 4); }
int floorDetail(const char* to) { return bareFill(kDetailSql, "2023-01-01", to, 10); }

void BM_FloorSummary(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(floorSummary());
}

void BM_Summary(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fillSummary());
}

void BM_FloorDetailYear(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(floorDetail("2023-12-31"));
}

void BM_GroupedDetailYear(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fillDetail(kYearEnd));
}

void BM_GroupedDetailHalfYear(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fillDetail(kHalfEnd));
}

}  // namespace

BENCHMARK(BM_FloorSummary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Summary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorDetailYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupedDetailYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupedDetailHalfYear)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchMain::App app(argc, argv);
    if (!app.FlagsKnown())
        return 1;
    (void)page();  // the shop and the pages are made before anything is timed
    if (page().detail->CurrentView() != CAccReportDlg::kDetail) {
        std::fprintf(stderr, "the shop has no 销售收入 row in its summary\n");
        return 1;
    }
    app.RunBenchmarks();
    using BenchMain::BestPairMs;
    const int rowsSum = fillSummary();
    const int rowsYear = fillDetail(kYearEnd);
    const int rowsHalf = fillDetail(kHalfEnd);
    // Each fill in turns with its floor, so that both meet the same load.
    const auto sum = BestPairMs([] { fillSummary(); }, [] { floorSummary(); });
    const auto year = BestPairMs([] { fillDetail(kYearEnd); }, [] { floorDetail("2023-12-31"); });
    const auto half = BestPairMs([] { fillDetail(kHalfEnd); }, [] { floorDetail("2023-06-30"); });
    const BenchMain::FloorTable table(32, "fund report");
    table.Row("summary, three years", rowsSum, sum.page, sum.floor);
    table.Row("grouped detail, one year", rowsYear, year.page, year.floor);
    table.Row("grouped detail, half year", rowsHalf, half.page, half.floor);
    BenchMain::PrintGrowth(year.page, half.page, rowsYear, rowsHalf);
    return 0;
}
