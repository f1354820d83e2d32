// The address book loading 10,000 contacts (query plus grid fill). The
// floor, timed in the same run, puts the same texts into a plain
// QStandardItemModel; the figures print as time over floor. The load should
// stay well under half a second.
#include "BenchMain.h"
#include "BenchShop.h"
#include "CAddressBookDlg.h"
#include "CCustomerBLL.h"
#include "HeadlessMainServices.h"
#include "SchemaCreator.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// Times the dialog's load against a plain model filled with the same contacts. The first call to
// TheBook builds one shared Book, holding a temporary folder, the services with their databases
// and a shown dialog, and later calls return it. Load and PlainFill both read that one database,
// so the two times cover the same rows. The main function builds the book before the first timing
// and drops it while the application object still exists.
constexpr int kContacts = 10000;
const QStringList kGroups{QStringLiteral("亲人"), QStringLiteral("同事"), QStringLiteral("同学")};

// Members are destroyed from last to first, so the dialog goes before the services it points to,
// and the databases go before the folder that holds their files. Keep this order.
struct Book {
    QTemporaryDir dir;
    HeadlessMainServices main;
    std::unique_ptr<CAddressBookDlg> dlg;
};

std::unique_ptr<Book> g_book;

Book& TheBook()
{
    if (g_book)
        return *g_book;
    g_book = std::make_unique<Book>();
    const QString path = g_book->dir.path() + QLatin1Char('/');
    CppSQLite3DB& db = g_book->main.m_db;
    db.open(path + QStringLiteral("data.db"));
    g_book->main.m_dbCfg.open(path + QStringLiteral("syscfg"));
    SchemaCreator(db, g_book->main.m_dbCfg, path).CreateTable();
    // One transaction holds all the inserts; without it SQLite would commit each of the 10,000
    // rows on its own.
    db.execDML(QStringLiteral("BEGIN;"));
    CppSQLite3Statement insert = db.compileStatement(
        QStringLiteral("INSERT INTO Companies (CompanyName, CompanyCode, SearchCode, CompanyType, ContactGroup, Tel, "
                       "Mobile, CurAmount, InitAmount) VALUES (?, ?, ?, 3, ?, ?, ?, 0, 0);"));
    for (int i = 0; i < kContacts; ++i) {
        // The index is padded to eight digits, so contact 42 gets 13800000042 and no two contacts
        // share a number.
        const QString mobile = QStringLiteral("138%1").arg(i, 8, 10, QLatin1Char('0'));
        // Groups go round by remainder: contacts 0, 1 and 2 take the three groups in turn and
        // contact 3 starts again with the first.
        insert.bindAll({QStringLiteral("联系人%1").arg(i), QStringLiteral("LXR%1").arg(i),
                        QStringLiteral("LXR%1").arg(i), kGroups[i % kGroups.size()], mobile, mobile});
        insert.execDML();
    }
    db.execDML(QStringLiteral("COMMIT;"));
    g_book->main.LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
    g_book->dlg = std::make_unique<CAddressBookDlg>(nullptr, &g_book->main);
    g_book->dlg->show();
    // Handles the events that showing the dialog has queued, so they don't fall into the first
    // timed load.
    QApplication::processEvents();
    return *g_book;
}

int Load(Book& b)
{
    b.dlg->LoadContacts(QString(), QString());
    return b.dlg->ContactCount();
}

// The floor: the same query, its texts into a plain model.
int PlainFill(Book& b)
{
    long count = 0;
    CppSQLite3Query q = CCustomerBLL().GetContactsByGroup(b.main.m_db, QString(), QString(), count);
    QStandardItemModel model(int(count) + 1, CAddressBookDlg::kColCount);
    // Contacts start at row 1, and row 0 of the model stays empty.
    int row = 1;
    for (; !q.eof(); q.nextRow(), ++row) {
        model.setItem(row, 0, new QStandardItem(QString::number(row)));
        model.setItem(row, 1, new QStandardItem(QString::number(q.getIntField(QStringLiteral("IsSelect")))));
        model.setItem(row, 2, new QStandardItem(q.getStringField(QStringLiteral("ContactGroup"))));
        model.setItem(row, 3, new QStandardItem(q.getStringField(QStringLiteral("CompanyName"))));
        model.setItem(row, 4, new QStandardItem(q.getStringField(QStringLiteral("Mobile"))));
        model.setItem(row, 5, new QStandardItem(QStringLiteral("删除")));
        model.setItem(row, 6, new QStandardItem(QStringLiteral("修改")));
        model.setItem(row, 7, new QStandardItem(QString::number(q.getIntField(QStringLiteral("CompanyType")))));
        model.setItem(row, 8, new QStandardItem(QString::number(q.getIntField(QStringLiteral("CompanyID")))));
    }
    // The loop leaves row one past the last contact, so this is the number of contacts read, and 0
    // for an empty result.
    return row - 1;
}

void BM_LoadContacts(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Load(TheBook()));
}

void BM_PlainModelFloor(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainFill(TheBook()));
}

}  // namespace

BENCHMARK(BM_LoadContacts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainModelFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchMain::App app(argc, argv);
    if (!app.FlagsKnown())
        return 1;
    // The shop and the dialog are made before anything is timed.
    (void)TheBook();
    app.RunBenchmarks();
    // An untimed load supplies the row count printed beside the times.
    const long rows = Load(TheBook());
    const BenchMain::FloorTable table(20, "address book");
    table.TimedRow("load", rows, [] { Load(TheBook()); }, [] { PlainFill(TheBook()); });
    // The dialog must go while app still exists; left to the global's own destruction, it would
    // outlive it.
    g_book.reset();
    return 0;
}
