// The products and stock page over 50,000 products: opening it, filling its
// grid for every category with zero stock listed and hidden, for a category
// with a deep subtree, and scrolling through the list. The floor of a fill
// is the same query walked through the bare SQLite C API with its texts put
// into the grid core without a view, timed in the same run; the figures
// print as time over floor. The list panel of the clothing products page
// fills its grid from the same list against the same floor. Runs offscreen.
#include "CBaseBLL.h"
#include "CProdStockDlg.h"
#include "CProdTypePanelDlg.h"
#include "CSpreadGrid.h"
#include "HeadlessMainServices.h"
#include "SchemaCreator.h"
#include "SpreadApi.h"

#include <BenchLoopGap.h>
#include <BenchMain.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <memory>

namespace {

constexpr int kProducts = 50000;
constexpr int kDepth = 6;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The shop: ten top categories, one of them with a chain of kDepth levels
// below it; products spread over all of them, a tenth with zero stock.
struct Shop {
    std::unique_ptr<HeadlessMainServices> main;
    QString deepTop = QStringLiteral("深类0");
    QString deepIds;  // the deep category and everything below it

    Shop()
    {
        const QString path = folder().path() + QLatin1Char('/');
        {
            CppSQLite3DB db;
            CppSQLite3DB stats;
            db.open(path + QStringLiteral("data.db"));
            stats.open(path + QStringLiteral("syscfg"));
            SchemaCreator(db, stats, path).CreateTable();
        }
        main = std::make_unique<HeadlessMainServices>();
        main->OpenDatabases();
        main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
        CppSQLite3DB& db = main->m_db;
        CBaseBLL base;
        QString error;
        QList<int> typeIds;
        QStringList typeNames;
        const int root = base.GetADBaseDataID(db, QStringLiteral("全部类别"), CBaseBLL::kProductTree, error);
        for (int i = 0; i < 9; ++i) {
            const QString name = QStringLiteral("类别%1").arg(i);
            (void)base.InsertADBaseData(db, name, CBaseBLL::kProductTree, root, error);
            typeIds << base.GetADBaseDataID(db, name, CBaseBLL::kProductTree, error);
            typeNames << name;
        }
        int parent = root;
        for (int d = 0; d < kDepth; ++d) {
            const QString name = QStringLiteral("深类%1").arg(d);
            (void)base.InsertADBaseData(db, name, CBaseBLL::kProductTree, parent, error);
            parent = base.GetADBaseDataID(db, name, CBaseBLL::kProductTree, error);
            typeIds << parent;
            typeNames << name;
            deepIds += (deepIds.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(parent);
        }
        db.execDML(QStringLiteral("BEGIN;"));
        CppSQLite3Statement insert = db.compileStatement(
            QStringLiteral("INSERT INTO Products (ProductName, ProductCode, SearchCode, UnitName, TypeID, TypeName, "
                           "InPrice, Price, WholesalePrice, InitStock, CurStock, Remark, IsLocal, IsDisable, IsDelete) "
                           "VALUES (?, ?, ?, '个', ?, ?, ?, ?, ?, 0, ?, ?, 1, 0, 0);"));
        for (int i = 0; i < kProducts; ++i) {
            const int t = i % int(typeIds.size());
            insert.bindAll({QStringLiteral("货品%1号").arg(i), QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')),
                            QStringLiteral("HP%1").arg(i), typeIds[t], typeNames[t], 1.5 + i % 7, 3.2 + i % 5,
                            2.8 + i % 3, i % 10 == 0 ? 0.0 : double(i % 50) - 5, QStringLiteral("备注%1").arg(i % 13)});
            insert.execDML();
        }
        db.execDML(QStringLiteral("COMMIT;"));
    }
};

// Made on first use, gone before the application object.
std::unique_ptr<Shop> g_shop;
std::unique_ptr<CProdStockDlg> g_page;
std::unique_ptr<CProdTypePanelDlg> g_panel;

Shop& shop()
{
    if (!g_shop)
        g_shop = std::make_unique<Shop>();
    return *g_shop;
}

CProdStockDlg& page()
{
    auto& p = g_page;
    if (!p) {
        p = std::make_unique<CProdStockDlg>(*shop().main);
        p->resize(1000, 640);
        p->show();
        QApplication::processEvents();
    }
    return *p;
}

CProdTypePanelDlg& panel()
{
    auto& p = g_panel;
    if (!p) {
        p = std::make_unique<CProdTypePanelDlg>(*shop().main);
        p->resize(1000, 560);
        p->show();
        QApplication::processEvents();
    }
    return *p;
}

void SetHideZero(bool hide)
{
    if (page().ShowsAllStock() == hide)
        page().OnButtonHideZeroStock();
}

// The page's query, by hand, through the bare C API into the grid core.
long FloorFill(const QString& where)
{
    static sqlite3* db = nullptr;
    if (!db)
        sqlite3_open_v2((folder().path() + QStringLiteral("/data.db")).toUtf8().constData(), &db,
                        SQLITE_OPEN_READONLY, nullptr);
    const QByteArray sql = (QStringLiteral("SELECT * FROM Products WHERE IsLocal=1 AND IsDisable=0") + where +
                            QStringLiteral(" ORDER BY ProductName, TypeName;"))
                               .toUtf8();
    static GridModel model;
    model.setColumnCount(17);
    model.setRowCount(kProducts + 1);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    const int cols = sqlite3_column_count(st);
    long row = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++row;
        for (int c = 0; c < cols && c < 16; ++c) {
            const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(st, c));
            model.setText(int(row), c + 1, text ? QString::fromUtf16(text) : QString());
        }
    }
    sqlite3_finalize(st);
    return row;
}

void BM_FillAll(benchmark::State& state)
{
    SetHideZero(state.range(0) != 0);
    for (auto _ : state)
        page().FillGrid(QStringLiteral("全部类别"));
    state.SetLabel("rows=" + std::to_string(page().LoadedRows()));
}

void BM_ClothFillAll(benchmark::State& state)
{
    for (auto _ : state)
        panel().FillGrid(QString(), state.range(0) != 0);
    state.SetLabel("rows=" + std::to_string(panel().FilledRows()));
}

void BM_FloorAll(benchmark::State& state)
{
    long rows = 0;
    for (auto _ : state)
        rows = FloorFill(state.range(0) ? QStringLiteral(" AND CurStock<>0") : QString());
    state.SetLabel("rows=" + std::to_string(rows));
}

}  // namespace

BENCHMARK(BM_FillAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClothFillAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QV_HOME", folder().path().toUtf8());
    BenchMain::App app(argc, argv);
    if (!app.FlagsKnown())
        return 1;
    (void)shop();
    QElapsedTimer open;
    open.start();
    (void)page();
    const double openMs = open.nsecsElapsed() / 1e6;
    app.RunBenchmarks();

    struct Figure {
        const char* name;
        std::function<void()> fill;
        QString floorWhere;
    };
    const QString zeroHidden = QStringLiteral(" AND CurStock<>0");
    const Figure figures[] = {
        {"all categories, zero listed", [] { SetHideZero(false); page().FillGrid(QStringLiteral("全部类别")); }, {}},
        {"all categories, zero hidden", [] { SetHideZero(true); page().FillGrid(QStringLiteral("全部类别")); },
         zeroHidden},
        {"deep subtree, zero listed", [] { SetHideZero(false); page().FillGrid(shop().deepTop); },
         QStringLiteral(" AND TypeID IN (%1)").arg(shop().deepIds)},
        {"clothing list, zero listed", [] { panel().FillGrid(QString(), false); }, {}},
        {"clothing list, zero hidden", [] { panel().FillGrid(QString(), true); }, zeroHidden},
    };
    std::printf("\npage opened with %d products in %.1f ms\n", kProducts, openMs);
    const BenchMain::FloorTable table(32, "fill");
    for (const Figure& f : figures) {
        long rows = 0;
        table.TimedRow(f.name, rows, f.fill, [&] { rows = FloorFill(f.floorWhere); });
    }

    SetHideZero(false);
    const double gap = BenchMain::LongestLoopGapMs([] { page().FillGrid(QStringLiteral("全部类别")); });
    std::printf("\nlongest time the window's loop went without a turn during the fill of every category: %.1f ms\n",
                gap);

    // Scrolling goes through the view alone: the list is not read again.
    SetHideZero(false);
    page().FillGrid(QStringLiteral("全部类别"));
    CSpreadGrid* grid = page().Grid();
    QElapsedTimer scroll;
    scroll.start();
    for (int row = 1; row <= page().LoadedRows(); row += 500) {
        SSSetActiveCell(grid, 3, row);
        QApplication::processEvents();
    }
    std::printf("\nscrolled through %d rows in 100 steps: %.1f ms\n", page().LoadedRows(),
                scroll.nsecsElapsed() / 1e6);
    g_panel.reset();
    g_page.reset();
    g_shop.reset();
    return 0;
}
