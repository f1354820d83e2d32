// The clothing sale bill list over the generated shop of about three years
// (50,000 bills, seven in ten sales), with a few thousand more sale bills
// saved through the clothing library so that their colour, style and size
// lines give a colour search work. The list fills its one grid, growing the
// rows before the totals row, for the whole period, its first half and a
// colour. The floor is the list's query walked through the bare SQLite C API
// with its texts put into the grid core without a view, timed in the same
// run; the figures print as time over floor, and the two periods show how
// the fill grows with the bills. Runs offscreen.
#include "BareSqliteGrid.h"
#include "BenchProgramShop.h"
#include "BenchMain.h"
#include "BenchShop.h"
#include "CClthBillListDlg.h"
#include "HeadlessMainServices.h"
#include "ShopGenerator.h"

#include <CClothingBLL.h>
#include <CSkinEdit.h>
#include <C_Grid.h>
#include <GridModel.h>
#include <ScopedTransaction.h>

#include <QApplication>
#include <QDateEdit>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

struct Query {
    const char* name;
    QDate from;
    QDate to;
    const char* search;
};
const Query kWhole{"whole period", QDate(2000, 1, 1), QDate(2099, 12, 31), ""};
// The generated shop starts on 2022-01-01 and runs three years.
const Query kHalf{"first half", QDate(2000, 1, 1), QDate(2023, 7, 2), ""};
const Query kColour{"colour 红", QDate(2000, 1, 1), QDate(2099, 12, 31), "红"};
constexpr int kVariantBills = 3000;

std::unique_ptr<HeadlessMainServices> g_main;
std::unique_ptr<CClthBillListDlg> g_list;

// Sale bills with a colour/style/size line each, spread over the period.
void AddVariantBills(CppSQLite3DB& db)
{
    QStringList codes;
    QStringList products;
    QStringList customers;
    for (CppSQLite3Query q = db.execQuery(QStringLiteral("SELECT ProductCode, ProductName FROM Products LIMIT 20;"));
         !q.eof(); q.nextRow()) {
        codes << q.getStringField(0);
        products << q.getStringField(1);
    }
    for (CppSQLite3Query q =
             db.execQuery(QStringLiteral("SELECT CompanyName FROM Companies WHERE CompanyType IN (1,2) LIMIT 20;"));
         !q.eof(); q.nextRow())
        customers << q.getStringField(0);
    const QString colours[] = {QStringLiteral("红"), QStringLiteral("蓝"), QStringLiteral("黑"), QStringLiteral("白")};
    const QString sizes[] = {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")};
    CClothingBLL clothing;
    ScopedTransaction unit(db);
    int failed = 0;
    for (int i = 0; i < kVariantBills; ++i) {
        const QString code = codes.at(i % codes.size());
        const QString product = products.at(i % products.size());
        const QString sizeText = QStringLiteral("男装|%1|%2|2").arg(colours[i % 4], sizes[i % 3]);
        const BillLines lines{{code, product, QStringLiteral("件"), QStringLiteral("30"), QStringLiteral("2"),
                               QStringLiteral("60"), QString(), QString(), sizeText}};
        const QString date = QDate(2022, 1, 1).addDays(i % 1090).toString(QStringLiteral("yyyy-MM-dd"));
        QString err;
        // Codes of their own: the generated shop used up the day's counter.
        const QString billCode = QStringLiteral("XSDFZ%1").arg(i, 6, 10, QLatin1Char('0'));
        if (clothing.InsertBill(db, CClothingBLL::kSale, billCode, date, customers.at(i % customers.size()),
                                QStringLiteral("60"), QStringLiteral("60"), QStringLiteral("100"),
                                QStringLiteral("60"), QString(), lines, 1, QStringLiteral("老板"), err,
                                QStringLiteral("1")) <= 0 &&
            failed++ == 0)
            std::fprintf(stderr, "variant bill %d: %s\n", i, qPrintable(err));
    }
    unit.commit();
    std::printf("variant bills saved: %d of %d\n", kVariantBills - failed, kVariantBills);
}

CClthBillListDlg& list()
{
    if (!g_list) {
        g_main = BenchProgramShop::OpenAsOwner();
        AddVariantBills(g_main->m_db);
        g_list = std::make_unique<CClthBillListDlg>(*g_main, QStringLiteral("销售"));
        g_list->resize(1000, 600);
        g_list->show();
        QApplication::processEvents();
    }
    return *g_list;
}

int Fill(const Query& p)
{
    CClthBillListDlg& l = list();
    l.SearchEdit()->SetText(QString::fromUtf8(p.search));
    l.ToPicker()->setDate(p.to);
    l.FromPicker()->setDate(p.from);
    l.FillBillList();
    return l.ListedRows();
}

// The list's query, by hand, through the bare C API into the grid core.
long FloorFill(const Query& p)
{
    static sqlite3* db = nullptr;
    if (!db)
        sqlite3_open_v2(BenchProgramShop::Folder().filePath(QStringLiteral("data.db")).toUtf8().constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr);
    static const QByteArray sql = QStringLiteral(
        "SELECT H.* FROM SaleBills AS H WHERE H.IsDelete=0 AND H.IsSystem=0 AND H.BillDate>=?1 AND H.BillDate<=?2 "
        "AND H.CompanyName IN (SELECT CompanyName FROM Companies WHERE CompanyType IN (1,2)) AND (H.BillCode LIKE ?3 "
        "OR H.CompanyCode LIKE ?3 OR H.CompanyName LIKE ?3 OR H.Remark LIKE ?3 OR EXISTS (SELECT 1 FROM "
        "SaleBillItems AS K WHERE K.SaleID=H.SaleID AND (K.ProductName LIKE ?3 OR K.SearchCode LIKE ?3 OR K.Remark "
        "LIKE ?3)) OR EXISTS (SELECT 1 FROM Companies AS C WHERE C.CompanyName=H.CompanyName AND C.SearchCode LIKE "
        "?3) OR EXISTS (SELECT 1 FROM ClthSKUBillItems AS Z WHERE Z.BillType=1 AND Z.BillCode=H.BillCode AND "
        "(Z.StyleName LIKE ?3 OR Z.ColorName LIKE ?3 OR Z.SizeName LIKE ?3))) ORDER BY H.BillDate DESC, H.BillCode "
        "DESC")
                                      .toUtf8();
    static GridModel model;
    model.setColumnCount(10);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    const QByteArray from = p.from.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
    const QByteArray to = p.to.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
    const QByteArray key = QByteArray("%") + p.search + "%";
    sqlite3_bind_text(st, 1, from.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, to.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, key.constData(), -1, SQLITE_TRANSIENT);
    // The bill's identifier goes with both link cells.
    const std::vector<const char*> fields = {"BillDate",  "BillCode", "CompanyName", "BillAmount", "DiscountAmount",
                                             "GetAmount", "Remark",   "SaleID",      "SaleID"};
    const long row = BareSqlite::WalkIntoGrid(st, fields, model);
    sqlite3_finalize(st);
    return row;
}

const Query& QueryOf(int64_t arg) { return arg == 0 ? kWhole : arg == 1 ? kHalf : kColour; }

void BM_FillList(benchmark::State& state) { BenchMain::RunLabelled(state, QueryOf(state.range(0)), Fill); }

void BM_Floor(benchmark::State& state) { BenchMain::RunLabelled(state, QueryOf(state.range(0)), FloorFill); }

}  // namespace

BENCHMARK(BM_FillList)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchProgramShop::App app(argc, argv);
    if (!app.FlagsKnown())
        return 1;
    (void)list();
    app.RunBenchmarks();

    const BenchMain::FloorTable table(16, "list");
    double perRow[2] = {};
    int i = 0;
    for (const Query* p : {&kWhole, &kHalf, &kColour}) {
        long rows = 0;
        const double page = table.TimedRow(p->name, rows, [&] { rows = Fill(*p); }, [&] { (void)FloorFill(*p); }).ms;
        if (i < 2)
            perRow[i++] = rows > 0 ? page / rows : 0;
    }
    std::printf("grid rows after the fills: %d\n", list().ClthGrid()->GetRows());
    std::printf("fill per row: whole %.4f ms, half %.4f ms (linear when close)\n", perRow[0], perRow[1]);
    g_list.reset();
    g_main.reset();
    return 0;
}
