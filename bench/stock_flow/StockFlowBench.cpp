// The stock-flow list over the generated shop of about three years
// (50,000 bills with 250,000 lines): a month's lines and a year's, sales
// and purchases, filled into the list's grid as the page does it. The
// floor is the list's query walked through the bare SQLite C API with its
// texts put into the grid core without a view, timed in the same run; the
// figures print as time over floor, then the longest the window thread's
// loop went without a turn during a year's fill. QV_BENCH_BIG=1 takes the
// five-year shop of 100,000 products and a million bill lines instead.
// Runs offscreen.
#include "BenchLoopGap.h"
#include "BenchProgramShop.h"
#include "BenchMain.h"
#include "BenchShop.h"
#include "CStockFlowListDlg.h"
#include "HeadlessMainServices.h"
#include "ShopGenerator.h"

#include <GridModel.h>

#include <QApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

struct Period {
    const char* name;
    QString from;
    QString to;
};
const Period kMonth{"a month (2023-06)", QStringLiteral("2023-06-01"), QStringLiteral("2023-06-30")};
const Period kYear{"a year (2023)", QStringLiteral("2023-01-01"), QStringLiteral("2023-12-31")};

std::unique_ptr<HeadlessMainServices> g_main;
std::unique_ptr<CStockFlowListDlg> g_list;

CStockFlowListDlg& list()
{
    if (!g_list) {
        g_main = BenchProgramShop::OpenAsOwner();
        g_list = std::make_unique<CStockFlowListDlg>(*g_main);
        g_list->resize(1000, 500);
        g_list->show();
        g_list->ArrangeLayout();
        QApplication::processEvents();
    }
    return *g_list;
}

int Fill(const Period& p)
{
    CStockFlowListDlg& l = list();
    l.m_strStart = p.from;
    l.m_strEnd = p.to;
    l.m_strKindText = QStringLiteral("全部业务");
    return l.FillList();
}

// The list's query, by hand, through the bare C API into the grid core.
long FloorFill(const Period& p)
{
    static sqlite3* db = nullptr;
    if (!db)
        sqlite3_open_v2(BenchProgramShop::Folder().filePath(QStringLiteral("data.db")).toUtf8().constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr);
    auto side = [](const char* kind, const char* id, const char* item, const char* bills, const char* items,
                   int type) {
        return QStringLiteral("SELECT '%1' AS BillType, A.BillCode, A.%2 AS BillID, B.%3 AS ItemID, A.BillDate, "
                              "B.ProductCode, B.ProductName, B.UnitName, B.ItemCount, B.Price, B.Amount AS ItemAmount, "
                              "A.BillAmount, A.CompanyName, C.CurAmount FROM %4 A INNER JOIN %5 B ON "
                              "B.BillCode=A.BillCode INNER JOIN Companies C ON C.CompanyID=A.CompanyID WHERE "
                              "C.CompanyType=%6 AND A.BillDate >= ?1 AND A.BillDate <= ?2")
            .arg(QString::fromUtf8(kind), QLatin1String(id), QLatin1String(item), QLatin1String(bills),
                 QLatin1String(items))
            .arg(type);
    };
    const QByteArray sql = QStringLiteral("SELECT * FROM (%1 UNION ALL %2) ORDER BY BillDate, BillType, BillCode, ItemID")
                               .arg(side("销售", "SaleID", "SaleItemID", "SaleBills", "SaleBillItems", 1),
                                    side("进货", "PurID", "PurItemID", "PurBills", "PurBillItems", 2))
                               .toUtf8();
    static GridModel model;
    model.setColumnCount(19);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    const QByteArray from = p.from.toUtf8();
    const QByteArray to = p.to.toUtf8();
    sqlite3_bind_text(st, 1, from.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, to.constData(), -1, SQLITE_TRANSIENT);
    long row = 0;
    const int cols = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++row;
        if (model.rowCount() <= row)
            model.setRowCount(int(row) * 2);
        for (int c = 0; c < cols && c < 18; ++c) {
            const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(st, c));
            model.setText(int(row), c + 1, text ? QString::fromUtf16(text) : QString());
        }
    }
    sqlite3_finalize(st);
    return row;
}

void BM_FillList(benchmark::State& state) { BenchMain::RunLabelled(state, state.range(0) ? kYear : kMonth, Fill); }

void BM_Floor(benchmark::State& state) { BenchMain::RunLabelled(state, state.range(0) ? kYear : kMonth, FloorFill); }

}  // namespace

BENCHMARK(BM_FillList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchProgramShop::App app(argc, argv, BenchProgramShop::ShopSize());
    if (!app.FlagsKnown())
        return 1;
    (void)list();
    app.RunBenchmarks();

    const BenchMain::FloorTable table(24, "period");
    for (const Period* p : {&kMonth, &kYear}) {
        long rows = 0;
        table.TimedRow(p->name, rows, [&] { rows = Fill(*p); }, [&] { (void)FloorFill(*p); });
    }
    const double gap = BenchMain::LongestLoopGapMs([] { (void)Fill(kYear); });
    std::printf("\nlongest time the window's loop went without a turn during a year's fill: %.1f ms\n", gap);
    g_list.reset();
    g_main.reset();
    return 0;
}
