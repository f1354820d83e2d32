// Product imports of many rows: 20,000 ordinary and 20,000 clothing rows
// (without styles) from generated workbooks into a fresh shop, each run
// once as one unit of work. The floor of each (Floor below) does what the
// import must, through the bare SQLite C API with prepared statements.
// Prints the times as a table, the last column the import's time over the
// floor (goal: at most 2).
#include "BenchMain.h"
#include "HeadlessMainServices.h"
#include "ImportSummary.h"
#include "ProductImport.h"
#include "RecordingExportUi.h"
#include "SchemaCreator.h"

#include <BllTexts.h>
#include <CSysBLL.h>
#include <CppSQLite3DB.h>
#include <ExcelCellText.h>
#include <SkinMsgBox.h>
#include <WorkbookReader.h>
#include <WorkbookWriter.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <BareSqlite.h>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using BareSqlite::check;
using BareSqlite::Statement;

constexpr int kRows = 20000;

// Made on the first call, which is the one in main, and removed with its contents when the program
// ends. The workbooks, the template and the working shop all live in it.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString file(const QString& name) { return folder().path() + QLatin1Char('/') + name; }

// The workbook of an import: a header row and kRows products.
QString workbook(bool clothing)
{
    const QString path = file(clothing ? QStringLiteral("clothing.xlsx") : QStringLiteral("products.xlsx"));
    // A workbook is written once per kind and then shared, so the import and its floor read the
    // very same file. Both ask for it ahead of their timed loop.
    if (QFile::exists(path))
        return path;
    WorkbookWriter w(path);
    const QStringList header =
        (clothing ? QStringLiteral("货品代码,品名规格(必填),货品类别,计量单位,款型,颜色,尺码,库存数量,进货价,批发价,零售价,备注")
                  : QStringLiteral("货品代码,品名规格(必填),货品类别,计量单位,库存数量,进货价,批发价,零售价,备注"))
            .split(u',');
    for (int c = 0; c < header.size(); ++c)
        w.writeText(0, c, header[c]);
    // Column of the first number. Clothing has three more columns (款型, 颜色, 尺码) at 4 to 6, which
    // stay unwritten, so its stock stands at 7 instead of 4; the three prices and the remark
    // follow in both. Floor uses the same offsets, so a changed header must be followed there.
    const int n = clothing ? 7 : 4;
    for (int r = 1; r <= kRows; ++r) {
        // Padding to five digits gives P00001 to P20000. Code and name both contain r and so are
        // unique, which Floor relies on; the categories repeat after ten rows and the unit is the
        // same throughout.
        w.writeText(r, 0, QStringLiteral("P%1").arg(r, 5, 10, QLatin1Char('0')));
        w.writeText(r, 1, QStringLiteral("货品%1 规格%2").arg(r).arg(r % 7));
        w.writeText(r, 2, QStringLiteral("类别%1").arg(r % 10));
        w.writeText(r, 3, QStringLiteral("个"));
        // Stock runs from 0 to 49, so every fiftieth row has an opening stock of zero.
        w.writeNumber(r, n, r % 50);
        w.writeNumber(r, n + 1, 3.5);
        w.writeNumber(r, n + 2, 5);
        w.writeNumber(r, n + 3, 6.5);
        w.writeText(r, n + 4, QStringLiteral("备注"));
    }
    if (!w.close())
        std::abort();
    return path;
}

// A new shop, made once and copied for every run.
QString shopTemplate()
{
    static QString path;
    if (!path.isEmpty())
        return path;
    const QString dir = file(QStringLiteral("template/"));
    QDir().mkpath(dir);
    {
        // Both database objects are gone before the path is handed out, so freshShop copies files
        // that are no longer in use here.
        CppSQLite3DB db;
        CppSQLite3DB stats;
        db.open(dir + QStringLiteral("data.db"));
        stats.open(dir + QStringLiteral("syscfg"));
        SchemaCreator(db, stats, dir).CreateTable();
    }
    // Set only once the tables exist. The path keeps its trailing slash, because freshShop appends
    // the bare file name to it.
    path = dir;
    return path;
}

// Puts untouched copies of both databases in place, so that each pass starts from the same empty
// shop. No connection to the old files may be open when it is called.
void freshShop()
{
    for (const char* name : {"data.db", "syscfg"}) {
        const QString target = file(QString::fromLatin1(name));
        // QFile::copy does not overwrite an existing file, so the old one has to go first.
        QFile::remove(target);
        // A rollback journal left beside the new copy could be taken by SQLite for its own and
        // played back into it.
        QFile::remove(target + QStringLiteral("-journal"));
        if (!QFile::copy(shopTemplate() + QString::fromLatin1(name), target))
            std::abort();
    }
}

// Answers a message box with cancel at once, so that the import runs unattended.
struct NoBoxes : IMsgBoxResponder {
    unsigned Answer(const MsgBoxRequest&) override { return MsgBox::ResultCancel; }
};

// Each pass overwrites its entry. An entry stays 0 when its benchmark did not run, and main then
// leaves the row out.
double g_seconds[4];  // ordinary, ordinary floor, clothing, clothing floor

void Importer(benchmark::State& state, bool clothing)
{
    const QString path = workbook(clothing);
    for (auto _ : state) {
        // Copying the shop, opening it and logging in are kept out of the benchmark's time; the
        // separate timer below starts only after them.
        state.PauseTiming();
        freshShop();
        auto main = std::make_unique<HeadlessMainServices>();
        main->OpenDatabases();
        main->LogIn(QStringLiteral("老板"), QStringLiteral("1"), true);
        RecordingExportUi ui;
        ui.checkSavedTexts = false;
        ImportContext ctx{*main, ui};
        NoBoxes boxes;
        // The responder is a local object, so the previous one must be put back before this pass
        // ends; otherwise a dangling pointer would stay installed.
        IMsgBoxResponder* previous = MsgBoxResponder::Install(&boxes);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const int result = clothing ? ProductImport::ImportClthProducts(ctx, path)
                                    : ProductImport::ImportProducts(ctx, path);
        // Taken before the checks, so that counting the rows does not add to the import's time.
        g_seconds[clothing ? 2 : 0] = t.nsecsElapsed() / 1e9;
        state.PauseTiming();
        MsgBoxResponder::Install(previous);
        // A quick but incomplete import must not pass as a good figure: the result has to be 1 and
        // all 20,000 products have to be in the table as local ones.
        if (result != 1 ||
            main->m_db.execScalar(QStringLiteral("SELECT count(*) FROM Products WHERE IsLocal=1;")) != kRows)
            state.SkipWithError("rows missing");
        // Destroyed by hand while the timing is paused, so that shutting down is not measured and
        // the next freshShop can replace the files.
        main.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}

// Binds a text as the program's UTF-16 file stores it.
void Text16(sqlite3_stmt* stmt, int i, const QString& v)
{
    sqlite3_bind_text16(stmt, i, v.utf16(), int(v.size() * 2), SQLITE_TRANSIENT);
}

// Takes its own copy because GetSafeString changes the text in place.
QString Safe(QString text)
{
    CSysBLL::GetSafeString(text);
    return text;
}

// Steps a look-up once: true when it found a row.
bool Found(Statement& s, sqlite3* db)
{
    const int rc = sqlite3_step(s.stmt);
    check(rc, db);
    // Without the reset the next row could not bind new values, since SQLite refuses to bind to a
    // statement that is still being stepped. The result code is kept from before it.
    sqlite3_reset(s.stmt);
    return rc == SQLITE_ROW;
}

// The id a name has in a dictionary table, found by its look-up or added;
// once per name, in a map, as the import does.
int DictionaryId(QHash<QString, int>& ids, const QString& name, Statement& find, Statement& add, sqlite3* db)
{
    const auto it = ids.constFind(name);
    if (it != ids.constEnd())
        return *it;
    Text16(find.stmt, 1, name);
    int id = 0;
    if (sqlite3_step(find.stmt) == SQLITE_ROW)
        id = sqlite3_column_int(find.stmt, 0);
    sqlite3_reset(find.stmt);
    // 0 stands for "no row found"; ids that SQLite hands out in a normal table start at 1.
    if (id == 0) {
        Text16(add.stmt, 1, name);
        Text16(add.stmt, 2, CSysBLL::GetFirstLetter(name));
        add.run(db);
        // Must be read straight after the insert, before another insert on this connection changes
        // it.
        id = int(sqlite3_last_insert_rowid(db));
    }
    ids.insert(name, id);
    return id;
}

// What the import must do, done the shortest way: the same cells read and
// made safe, the same look-ups per row by the same indexes (catalogue
// products of the code or name, a product of the name, a product of the
// code), the unit and category once per name, the same product, opening
// stock and cache rows written in one transaction and, for clothing, the
// same stock recomputation.
void Floor(benchmark::State& state, bool clothing)
{
    const QString path = workbook(clothing);
    // The same column offset as in workbook().
    const int n = clothing ? 7 : 4;
    for (auto _ : state) {
        state.PauseTiming();
        freshShop();
        sqlite3* db = nullptr;
        check(sqlite3_open_v2(file(QStringLiteral("data.db")).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE,
                              nullptr),
              db);
        sqlite3_busy_timeout(db, CppSQLite3DB::kBusyTimeoutMs);
        // With FULL, the commit waits until the data has reached the disk, and that wait is part
        // of the measured time.
        check(sqlite3_exec(db, "PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr), db);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        {
            // The block ends the statements before sqlite3_close, which refuses to close a
            // connection that still has prepared statements. The timer is read after the block, so
            // their clean-up counts.
            WorkbookSheet sheet;
            if (!ReadWorkbook(path, &sheet, nullptr))
                std::abort();
            check(sqlite3_exec(db, "PRAGMA cache_size = 80000;", nullptr, nullptr, nullptr), db);
            // Clears products with IsLocal=0 that share the code or the name. It has to run before
            // the two look-ups, which do not filter on IsLocal and would find such a product.
            Statement remove(db, "DELETE FROM Products WHERE (ProductCode=? OR ProductName=?) AND IsLocal=0;");
            Statement byName(db, "SELECT ProductID, TypeName, UnitName, ProductCode, StyleType FROM Products "
                                 "WHERE ProductName=? LIMIT 1;");
            Statement byCode(db, "SELECT 1 FROM Products WHERE ProductCode=? LIMIT 1;");
            Statement findUnit(db, "SELECT ID FROM BaseData WHERE BaseName=? AND BaseType=2;");
            Statement addUnit(db, "INSERT INTO BaseData(BaseName,SearchCode,BaseType,UserID,UserName,CreateDate,"
                                  "LastUpdateDate,Remark) VALUES(?,?,2,'0','','2026-01-01','2026-01-01','');");
            Statement findType(db, "SELECT ID FROM AdvancedBaseData WHERE BaseName=? AND BaseType=1;");
            Statement addType(db, "INSERT INTO AdvancedBaseData(BaseName,SearchCode,BaseType,SortID,UserID,UserName,"
                                  "CreateDate,LastUpdateDate,Remark,ParentID,Level) VALUES(?,?,1,0,'0','',"
                                  "'2026-01-01','2026-01-01','',1,1);");
            Statement product(db, "INSERT INTO Products(ServerID,ProductName,ProductCode,SearchCode,UnitID,UnitName,"
                                  "TypeID,TypeName,InPrice,Price,OutPrice,WholesalePrice,InitStock,InitAmount,CurStock,"
                                  "SyncState,CreateDate,LastUpdateDate,Remark) VALUES(0,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,"
                                  "'2026-01-01 00:00:00','2026-01-01 00:00:00',?);");
            Statement opening(db, "INSERT INTO Stocks(BillType,BillDate,ProductID,ProductName,ProductCode,SearchCode,"
                                  "TypeID,TypeName,UnitName,LastCount,LastPrice,LastAmount,IsSystem,IsVirtual,IsCale,"
                                  "SyncState,UserID,UserName,CreateDate,LastUpdateDate,SortID) VALUES('期初',"
                                  "'1970-01-01',?,?,?,?,?,?,?,?,?,?,1,0,1,0,0,'','1970-01-01','2026-01-01',1);");
            Statement cache(db, "INSERT INTO ProdCache(Flag,UpdateValue,OldValue) VALUES(1,?,'');");
            QHash<QString, int> units;
            QHash<QString, int> types;
            // Takes the write lock at once and keeps all rows in one transaction, so there is one
            // commit instead of one per row.
            check(sqlite3_exec(db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), db);
            const int first = sheet.firstColumn();
            for (const int row : sheet.rowsWithValues()) {
                // The writer counts rows from 0 and the reader from 1, so the header is row 1 and
                // the first product row 2.
                if (row < 2)
                    continue;
                auto cell = [&](int k, int max) { return Safe(GetExcelCellText(sheet, row, first + k, max, true)); };
                auto number = [&](int k) { return GetExcelCellText(sheet, row, first + k, 0, false).toDouble(); };
                const QString code = cell(0, 30);
                const QString name = cell(1, 300);
                const QString type = cell(2, 30);
                const QString unit = cell(3, 30);
                // The values are dropped, as the workbook leaves these cells empty; they are read
                // only so that the floor bears the cost of reading them.
                if (clothing)
                    for (int k = 4; k < 7; ++k)
                        (void)cell(k, 30);
                const double stock = number(n);
                const double in = number(n + 1);
                const double whole = number(n + 2);
                const double retail = number(n + 3);
                const QString remark = cell(n + 4, 200);

                Text16(remove.stmt, 1, code);
                Text16(remove.stmt, 2, name);
                remove.run(db);
                Text16(byName.stmt, 1, name);
                Text16(byCode.stmt, 1, code);
                // The second look-up runs only if the first finds nothing, which holds for each
                // row here, so both are paid for every time.
                if (Found(byName, db) || Found(byCode, db))
                    std::abort();  // every row of the workbook is new
                const int unitId = DictionaryId(units, unit, findUnit, addUnit, db);
                const int typeId = DictionaryId(types, type, findType, addType, db);
                const QString search = BllTexts::FirstPY(name);

                Text16(product.stmt, 1, name);
                Text16(product.stmt, 2, code);
                Text16(product.stmt, 3, search);
                sqlite3_bind_int(product.stmt, 4, unitId);
                // Unit and category are stored twice, as id and as name, so each pair must come
                // from the same row.
                Text16(product.stmt, 5, unit);
                sqlite3_bind_int(product.stmt, 6, typeId);
                Text16(product.stmt, 7, type);
                sqlite3_bind_double(product.stmt, 8, in);
                sqlite3_bind_double(product.stmt, 9, retail);
                // The retail price fills both Price and OutPrice, parameters 9 and 10, so the
                // wholesale price only follows as 11.
                sqlite3_bind_double(product.stmt, 10, retail);
                sqlite3_bind_double(product.stmt, 11, whole);
                sqlite3_bind_double(product.stmt, 12, stock);
                // The opening amount is stock times purchase price: row 42 has a stock of 42 at
                // 3.5, which makes 147. The opening stock row below gets the same three figures.
                sqlite3_bind_double(product.stmt, 13, stock * in);
                sqlite3_bind_double(product.stmt, 14, stock);
                Text16(product.stmt, 15, remark);
                product.run(db);
                // Links the opening stock to the product just added. It has to be read before
                // opening.run, which is itself an insert and would change the value.
                sqlite3_bind_int64(opening.stmt, 1, sqlite3_last_insert_rowid(db));
                Text16(opening.stmt, 2, name);
                Text16(opening.stmt, 3, code);
                Text16(opening.stmt, 4, search);
                sqlite3_bind_int(opening.stmt, 5, typeId);
                Text16(opening.stmt, 6, type);
                Text16(opening.stmt, 7, unit);
                sqlite3_bind_double(opening.stmt, 8, stock);
                sqlite3_bind_double(opening.stmt, 9, in);
                sqlite3_bind_double(opening.stmt, 10, stock * in);
                opening.run(db);
                Text16(cache.stmt, 1, search + u'|' + name + u'|' + type);
                cache.run(db);
            }
            // The order of the four updates matters. The first shifts InitStock by the difference
            // between the style total and the old CurStock: with InitStock 10, CurStock 8 and
            // styles of 12 it becomes 14. Only then may CurStock become 12; done the other way
            // round, the difference would be 0 and InitStock would stay 10. The last two carry
            // InitStock into the opening rows and work out their amounts from it. Floor adds no
            // style rows itself, but the last two still go over all opening rows.
            if (clothing)
                for (const char* sql :
                     {"UPDATE Products SET InitStock=IFNULL(InitStock,0)-IFNULL(CurStock,0)+(SELECT IFNULL(SUM(IFNULL("
                      "S.CurStocks,0)),0) FROM ProdStyleStock AS S WHERE S.ProdID=Products.ProductID) WHERE ProductID "
                      "IN (SELECT ProdID FROM ProdStyleStock);",
                      "UPDATE Products SET CurStock=(SELECT IFNULL(SUM(IFNULL(S.CurStocks,0)),0) FROM ProdStyleStock AS "
                      "S WHERE S.ProdID=Products.ProductID) WHERE ProductID IN (SELECT ProdID FROM ProdStyleStock);",
                      "UPDATE Stocks SET LastCount=(SELECT P.InitStock FROM Products AS P WHERE "
                      "P.ProductID=Stocks.ProductID) WHERE BillType='期初' AND ProductID IN (SELECT ProductID FROM "
                      "Products);",
                      "UPDATE Stocks SET LastAmount=LastCount*LastPrice WHERE BillType='期初';"})
                    check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db);
            // Inside the timed part, because writing the transaction to disk is work the import
            // has to do as well.
            check(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), db);
        }
        g_seconds[clothing ? 3 : 1] = t.nsecsElapsed() / 1e9;
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}

// One pass each, measured by the wall clock, so that waiting for the disk counts and not only
// processor time. The flag picks the workbook as well as the entries of g_seconds.
BENCHMARK_CAPTURE(Importer, ordinary, false)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Floor, ordinary, false)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Importer, clothing, true)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Floor, clothing, true)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    // Set before the application object and before any services exist, so that the program's code
    // finds the temporary folder from the start.
    qputenv("QV_HOME", folder().path().toUtf8());
    BenchMain::App app(argc, argv);
    if (!app.FlagsKnown())
        return 1;
    app.RunBenchmarks();
    const BenchMain::FloorTable table(10, "import");
    const char* names[2] = {"ordinary", "clothing"};
    for (int i = 0; i < 2; ++i) {
        // Import and floor sit side by side, at 0 and 1 for ordinary and at 2 and 3 for clothing.
        // A row needs both, so a run that selects only some benchmarks prints no ratio against a
        // missing time. The factor 1e3 turns seconds into milliseconds.
        if (g_seconds[2 * i] > 0 && g_seconds[2 * i + 1] > 0)
            table.Row(names[i], kRows, g_seconds[2 * i] * 1e3, g_seconds[2 * i + 1] * 1e3);
    }
    return 0;
}
