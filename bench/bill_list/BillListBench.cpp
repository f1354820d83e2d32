// The sale bill list over the generated shop of about three years (50,000
// bills, seven in ten sales): the whole period and its first half filled
// into the list's grid as the page does it, then the grid scrolled through
// page by page. The floor is the list's query walked through the bare
// SQLite C API with its texts put into the grid core without a view, timed
// in the same run; the figures print as time over floor, and the two
// periods show how the fill grows with the bills. Runs offscreen.
#include "BareBillList.h"
#include "BareSqliteGrid.h"
#include "BenchProgramShop.h"
#include "BenchMain.h"
#include "BenchShop.h"
#include "CBillListDlg.h"
#include "HeadlessMainServices.h"
#include "ShopGenerator.h"

#include <CSpreadGrid.h>
#include <GridModel.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QDateEdit>
#include <QScrollBar>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

struct Period {
    const char* name;
    QDate from;
    QDate to;
};
const Period kWhole{"whole period", QDate(2000, 1, 1), QDate(2099, 12, 31)};
// The generated shop starts on 2022-01-01 and runs three years.
const Period kHalf{"first half", QDate(2000, 1, 1), QDate(2023, 7, 2)};

std::unique_ptr<HeadlessMainServices> g_main;
std::unique_ptr<CBillListDlg> g_list;

CBillListDlg& list()
{
    if (!g_list) {
        g_main = BenchProgramShop::OpenAsOwner();
        g_list = std::make_unique<CBillListDlg>(*g_main, QStringLiteral("销售"));
        g_list->resize(1000, 600);
        g_list->show();
        QApplication::processEvents();
    }
    return *g_list;
}

int Fill(const Period& p)
{
    CBillListDlg& l = list();
    l.ToPicker()->setDate(p.to);
    l.FromPicker()->setDate(p.from);
    l.FillBillList();
    return l.ListedRows();
}

// Every page of the filled grid painted once, top to bottom.
int ScrollThrough()
{
    CSpreadGrid* grid = list().Grid();
    const int rows = SSGetMaxRows(grid);
    const int step = std::max(1, list().VisibleRows());
    int pages = 0;
    for (int r = 1; r <= rows; r += step, ++pages) {
        SSSetActiveCell(grid, 1, r);
        grid->view().repaint();
    }
    return pages;
}

// The list's query, by hand, through the bare C API into the grid core.
long FloorFill(const Period& p)
{
    static sqlite3* db = nullptr;
    if (!db)
        sqlite3_open_v2(BenchProgramShop::Folder().filePath(QStringLiteral("data.db")).toUtf8().constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr);
    static const QByteArray sql(BareSqlite::kSaleBillListSql);
    static GridModel model;
    model.setColumnCount(12);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    const QByteArray from = p.from.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
    const QByteArray to = p.to.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
    sqlite3_bind_text(st, 1, from.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, to.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, "%%", -1, SQLITE_STATIC);
    const std::vector<const char*> fields = {"BillDate", "BillCode",  "CompanyName", "BillAmount", "DiscountAmount",
                                             "GetAmount", "Remark", "UserID",      "SaleID"};
    const long row = BareSqlite::WalkIntoGrid(st, fields, model);
    sqlite3_finalize(st);
    return row;
}

void BM_FillList(benchmark::State& state) { BenchMain::RunLabelled(state, state.range(0) ? kHalf : kWhole, Fill); }

void BM_ScrollList(benchmark::State& state)
{
    (void)Fill(kWhole);
    int pages = 0;
    for (auto _ : state)
        pages = ScrollThrough();
    state.SetLabel("pages=" + std::to_string(pages));
}

void BM_Floor(benchmark::State& state) { BenchMain::RunLabelled(state, state.range(0) ? kHalf : kWhole, FloorFill); }

}  // namespace

BENCHMARK(BM_FillList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchProgramShop::App app(argc, argv);
    if (!app.FlagsKnown())
        return 1;
    (void)list();
    app.RunBenchmarks();

    const BenchMain::FloorTable table(16, "period");
    double perRow[2] = {};
    int i = 0;
    for (const Period* p : {&kWhole, &kHalf}) {
        long rows = 0;
        const double page = table.TimedRow(p->name, rows, [&] { rows = Fill(*p); }, [&] { (void)FloorFill(*p); }).ms;
        perRow[i++] = rows > 0 ? page / rows : 0;
    }
    (void)Fill(kWhole);
    int pages = 0;
    const double scroll = BenchMain::BestMs([&] { pages = ScrollThrough(); });
    std::printf("scroll through %d pages: %.2f ms (%.3f ms a page)\n", pages, scroll, pages ? scroll / pages : 0.0);
    std::printf("fill per row: whole %.4f ms, half %.4f ms (linear when close)\n", perRow[0], perRow[1]);
    g_list.reset();
    g_main.reset();
    return 0;
}
