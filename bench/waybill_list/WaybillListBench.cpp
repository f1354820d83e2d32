// The waybill list loading 20,000 stored waybills with "显示所有" on (the
// store's query and the list's rows). The floor, timed in the same run,
// reads the same rows through the bare SQLite C API into a plain table
// model; the figures print as a table of time over floor. Scrolling repaints the view
// page by page from top to bottom; the slowest page is printed.
#include "BenchMain.h"
#include "BenchShop.h"
#include "CDBAdapter.h"
#include "CGrapChexBox.h"
#include "CWaybillListDlg.h"
#include "WaybillListModel.h"

#include <ProgramFolder.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The number of waybills Fill stores, and the count main demands from both the list and the floor
// before it returns 0.
constexpr int kBills = 20000;

// The floor's model: the row texts, nothing more.
class PlainModel : public QAbstractTableModel {
public:
    // Takes the rows by value so that PlainLoad can move its vector in. The swap sits between
    // beginResetModel and endResetModel, as Qt requires when all rows change at once.
    void Reset(std::vector<QStringList> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex& = {}) const override { return int(m_rows.size()); }
    int columnCount(const QModelIndex& = {}) const override { return 25; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // QStringList::value gives an empty string for a column past the end of a row, so a row
        // shorter than columnCount is harmless.
        return role == Qt::DisplayRole ? QVariant(m_rows[std::size_t(index.row())].value(index.column())) : QVariant();
    }

private:
    std::vector<QStringList> m_rows;
};

// Everything the runs share. The folder is the first member and so is destroyed last, after the
// destructor body has closed both connections to the database in it.
struct Bench {
    QTemporaryDir dir;
    std::unique_ptr<CWaybillListDlg> list;
    sqlite3* bare = nullptr;
    PlainModel plain;
    ~Bench()
    {
        // The list goes before the store's connection is closed and its instance released.
        list.reset();
        sqlite3_close(bare);
        CDBAdapter::GetInstance().CloseDB();
        CDBAdapter::ReleaseInstance();
    }
};

std::unique_ptr<Bench> g_bench;

// Stores kBills waybills in one transaction; without it every insert would be a commit of its own.
// Seven values are bound for each row, the rest are fixed in the statement.
void Fill(CppSQLite3DB& db)
{
    db.execDML(QStringLiteral("BEGIN;"));
    CppSQLite3Statement insert = db.compileStatement(QStringLiteral(
        "INSERT INTO ExpressBill (SellerName, SellerPhone, SellerMobile, FromState, FromCity, FromDistrict, SellerAddr, "
        "SellerPostCode, SellerCompany, BuyerName, BuyerPhone, BuyerMobile, ToState, ToCity, ToDistrict, BuyerAddr, "
        "BuyerPostCode, BuyerCompany, GdsCompany, IsPrint) "
        "VALUES ('钧衡小店', '0755-86001234', '13812345678', '广东省', '深圳市', '南山区', '高新南一道6号', '518057', "
        "'钧衡商贸有限公司', ?, ?, ?, '广东省', '广州市', '天河区', ?, '510000', ?, ?, ?);"));
    const QStringList couriers{QStringLiteral("EMS"), QStringLiteral("顺丰速运"), QStringLiteral("圆通速递")};
    for (int i = 0; i < kBills; ++i) {
        // For i = 7 this gives the mobile 13900000007 (padded to eight digits), the company 收货公司7,
        // the courier 顺丰速运 (7 % 3 = 1) and IsPrint 0. Every third waybill, from i = 0, is marked
        // printed, so the sort on IsPrint has two groups to separate.
        insert.bindAll({QStringLiteral("收货人%1").arg(i), QStringLiteral("020-%1").arg(i),
                        QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("天河路%1号").arg(i),
                        QStringLiteral("收货公司%1").arg(i % 500), couriers[i % couriers.size()], i % 3 == 0 ? 1 : 0});
        insert.execDML();
    }
    db.execDML(QStringLiteral("COMMIT;"));
}

// Makes the shared state on the first call and returns the same one afterwards. The rows are
// committed before the bare read-only connection is opened.
Bench& TheBench()
{
    if (g_bench)
        return *g_bench;
    g_bench = std::make_unique<Bench>();
    qputenv("QV_HOME", g_bench->dir.path().toLocal8Bit());
    CDBAdapter& store = CDBAdapter::GetInstance();
    store.OpenDB();
    store.CreatTable();
    Fill(store.Db());
    sqlite3_open_v2(ProgramFolder::file(QStringLiteral("printdata.db")).toUtf8().constData(), &g_bench->bare,
                    SQLITE_OPEN_READONLY, nullptr);
    g_bench->list = std::make_unique<CWaybillListDlg>();
    g_bench->list->resize(1000, 700);
    g_bench->list->ShowAllBox()->click();
    g_bench->list->show();
    QApplication::processEvents();
    return *g_bench;
}

int Load(Bench& b)
{
    b.list->LoadBillList();
    return b.list->Model()->rowCount();
}

// The floor: the same query, its texts into a plain model.
int PlainLoad(Bench& b)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(b.bare, "SELECT * FROM ExpressBill ORDER BY IsPrint ASC, ID DESC;", -1, &stmt, nullptr);
    std::vector<QStringList> rows;
    const int cols = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList row;
        row.reserve(cols);
        // Both calls ask for UTF-16, so half the byte count is the length in char16_t units. A
        // NULL column comes back with length 0 and becomes an empty string.
        for (int c = 0; c < cols; ++c)
            row << QString::fromUtf16(static_cast<const char16_t*>(sqlite3_column_text16(stmt, c)),
                                      sqlite3_column_bytes16(stmt, c) / 2);
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    // Counted before the move below, which hands the rows to the model.
    const int n = int(rows.size());
    b.plain.Reset(std::move(rows));
    return n;
}

// Pages down through the whole list, each page painted; the slowest page.
double WorstPageMs(Bench& b)
{
    QTableView* view = b.list->List();
    QScrollBar* bar = view->verticalScrollBar();
    double worst = 0;
    for (int v = 0; v <= bar->maximum(); v += bar->pageStep()) {
        QElapsedTimer t;
        t.start();
        bar->setValue(v);
        // repaint paints at once, where update would only queue it, so the painting falls inside
        // the measured time.
        view->viewport()->repaint();
        worst = std::max(worst, t.nsecsElapsed() / 1e6);
    }
    bar->setValue(0);
    return worst;
}

void BM_LoadWaybills(benchmark::State& state)
{
    // main has already made the bench, so TheBench only hands back the reference here and no
    // set-up is timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(Load(TheBench()));
}

void BM_PlainModelFloor(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainLoad(TheBench()));
}

}  // namespace

BENCHMARK(BM_LoadWaybills)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainModelFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchMain::App app(argc, argv);
    if (!app.FlagsKnown())
        return 1;
    // The store and the list are made before anything is timed.
    (void)TheBench();
    app.RunBenchmarks();
    using BenchMain::BestMs;
    // One load of each kind outside the timing, to get the row counts for the table and the exit
    // code.
    const int rows = Load(TheBench());
    const int plainRows = PlainLoad(TheBench());
    const double ms = BestMs([] { Load(TheBench()); });
    const double floor = BestMs([] { PlainLoad(TheBench()); });
    const double page = WorstPageMs(TheBench());
    const BenchMain::FloorTable table(24, "waybill list");
    table.Row("load, 显示所有", rows, ms, floor);
    std::printf("floor rows %d; slowest page of scrolling %.2f ms\n", plainRows, page);
    // The list is a widget and must go while the application still exists; left to the global's
    // own destruction, it would outlive app.
    g_bench.reset();
    return rows == kBills && plainRows == kBills ? 0 : 1;
}
