// The customers page on two shops: the generated three-year shop (500
// partners, half of them customers) and a shop of 20,000 customers. Each
// fill lists every customer, then only those who owe. The floor is the
// page's query walked through the bare SQLite C API with its texts put into
// the grid core (a GridModel without a view), timed in the same run; the
// figures print as time over floor.
#include "BenchMain.h"
#include "BenchShop.h"
#include "CCustomerDlg.h"
#include "GridModel.h"
#include "HeadlessMainServices.h"
#include "SchemaCreator.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kBigShopCustomers = 20000;

// This is a snprintf format as well as SQL: each %% comes out as a single %, so the conditions
// reach SQLite as LIKE '%', and the %s takes either nothing or the extra condition for those who
// owe. A literal percent sign added here must be doubled too.
const char* const kListSql =
    "SELECT * FROM Companies WHERE CompanyType=1 AND IsSystem=0 AND (CompanyName LIKE '%%' OR Tel LIKE '%%' OR "
    "Contact LIKE '%%' OR SearchCode LIKE '%%')%s ORDER BY SearchCode;";

// One shop with its open page. The dialog is built on main, so it is declared after it: members
// are destroyed in reverse order, and the dialog goes first.
struct Page {
    QString file;
    HeadlessMainServices main;
    std::unique_ptr<CCustomerDlg> dlg;
};

std::unique_ptr<Page> MakePage(const QString& file)
{
    auto made = std::make_unique<Page>();
    made->file = file;
    made->main.m_db.open(file);
    // The statistics database is expected beside the shop file under the name syscfg, which is
    // where BigShopFile puts it.
    made->main.m_dbCfg.open(QFileInfo(file).absolutePath() + QStringLiteral("/syscfg"));
    made->main.LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    made->dlg = std::make_unique<CCustomerDlg>(made->main);
    made->dlg->resize(1000, 700);
    made->dlg->show();
    // Handles the events that showing the window has queued, so that they do not fall into the
    // first timed fill.
    QApplication::processEvents();
    return made;
}

QString BigShopFile()
{
    // Static, because the directory is deleted with its object: a plain local would take the shop
    // away on return, before the page opens it.
    static QTemporaryDir dir;
    const QString path = dir.path() + QLatin1Char('/');
    CppSQLite3DB db;
    CppSQLite3DB stats;
    db.open(path + QStringLiteral("data.db"));
    stats.open(path + QStringLiteral("syscfg"));
    SchemaCreator(db, stats, path).CreateTable();
    // One transaction around all the inserts; otherwise each of the 20,000 would be a commit of
    // its own.
    db.execDML(QStringLiteral("BEGIN;"));
    CppSQLite3Statement insert = db.compileStatement(
        QStringLiteral("INSERT INTO Companies (CompanyName, CompanyCode, SearchCode, FullName, CompanyType, Contact, "
                       "Tel, CurAmount, InitAmount) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?);"));
    for (int i = 0; i < kBigShopCustomers; ++i) {
        const QString name = QStringLiteral("客户%1号").arg(i);
        // A third owes nothing.
        const double owed = i % 3 == 0 ? 0.0 : double(i % 997) + 0.25;
        // Customer 7 becomes 客户7号 with code K000007, search code KH7, telephone 0571-80000007 and
        // 7.25 owed; customer 1000 owes 1000 % 997 + 0.25 = 3.25. The smallest debt is 0.25, well
        // above the 0.005 at which the floor's filter starts, so exactly the multiples of 3 drop
        // out and 13,333 customers remain.
        insert.bindAll({name, QStringLiteral("K%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("KH%1").arg(i),
                        name, QStringLiteral("联系人%1").arg(i % 50), QStringLiteral("0571-%1").arg(80000000 + i),
                        owed, owed});
        insert.execDML();
    }
    db.execDML(QStringLiteral("COMMIT;"));
    return path + QStringLiteral("data.db");
}

// Made on first use, gone before the application object.
std::unique_ptr<Page> g_generated;
std::unique_ptr<Page> g_big;

Page& Generated()
{
    if (!g_generated)
        g_generated = MakePage(BenchShop::File(ShopGenerator::Size()));
    return *g_generated;
}

Page& Big()
{
    if (!g_big)
        g_big = MakePage(BigShopFile());
    return *g_big;
}

void SetShowAll(Page& p, bool all)
{
    // The button is used only when the page is in the other mode, so repeated fills in one mode do
    // not press it again.
    if (p.dlg->ShowAll() != all)
        p.dlg->OnButtonHideZero();
}

int Fill(Page& p, bool all)
{
    SetShowAll(p, all);
    p.dlg->FillGrid();
    return p.dlg->ListedCount();
}

// The floor: the page's rows through the bare C API into a GridModel.
int BareFill(const Page& p, bool all)
{
    // Every call opens, prepares and closes afresh, so the floor's time includes the connection as
    // well as the rows.
    sqlite3* db = nullptr;
    sqlite3_open_v2(p.file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    char sql[512];
    std::snprintf(sql, sizeof sql, kListSql, all ? "" : " AND abs(ifnull(CurAmount,0))>=0.005");
    GridModel model;
    model.setColumnCount(12);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    // SELECT * returns whatever columns the table has. Texts go to columns 1 to 11 of the model's
    // 12, with column 0 left empty, so more than 11 would run past the last one.
    const int cols = std::min(sqlite3_column_count(st), 11);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        model.setRowCount(rows + 1);
        for (int c = 0; c < cols; ++c) {
            const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(st, c));
            // SQLite gives a null pointer for a NULL value, which becomes an empty text. fromUtf16
            // copies the characters, as the buffer is only good until the next step.
            model.setText(rows, c + 1, text ? QString::fromUtf16(text) : QString());
        }
        ++rows;
    }
    // The statement must go before the connection: sqlite3_close refuses to close while one is
    // still open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

void BM_FillGenerated(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Fill(Generated(), state.range(0) != 0));
}

void BM_FillBig(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Fill(Big(), state.range(0) != 0));
}

void BM_FloorBig(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(BareFill(Big(), state.range(0) != 0));
}

}  // namespace

// Argument 1 lists every customer, 0 only those who owe.
BENCHMARK(BM_FillGenerated)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillBig)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorBig)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchMain::App app(argc, argv);
    if (!app.FlagsKnown())
        return 1;
    // Shops and pages are made before anything is timed.
    (void)Generated();
    (void)Big();
    app.RunBenchmarks();
    const BenchMain::FloorTable table(34, "customers page fill");
    struct Figure {
        const char* name;
        Page* page;
        bool all;
    };
    const Figure figures[] = {{"generated shop, every customer", &Generated(), true},
                              {"generated shop, those who owe", &Generated(), false},
                              {"20,000 customers, every one", &Big(), true},
                              {"20,000 customers, those who owe", &Big(), false}};
    for (const Figure& f : figures) {
        // This untimed fill supplies the row count and also puts the page into the wanted mode
        // before the timed fills start.
        const long rows = Fill(*f.page, f.all);
        table.TimedRow(f.name, rows, [&] { Fill(*f.page, f.all); }, [&] { BareFill(*f.page, f.all); });
    }
    g_generated.reset();
    g_big.reset();
    return 0;
}
