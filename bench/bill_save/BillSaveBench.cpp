// The main road of the program: saving quick sales. 1,000 sales of five
// lines each, every one in its own transaction as the quick entry dialog
// runs it (begin, CSaleBLL::InsertBill with the number the page drew, the
// counter taken, commit), on a shop with five products. The floor writes the
// same rows per sale through the bare SQLite C API with prepared statements:
// the head, five lines, five ledger rows, five stock updates, the day's
// journal row, the month's totals and the counter, one transaction each.
// Prints the library's time over the floor, in wall and in processor time
// (goal: at most 3), and the sales per second.
#include "CProductsBLL.h"
#include "CSaleBLL.h"
#include "CSysBLL.h"
#include "CppSQLite3DB.h"
#include "SchemaCreator.h"

#include <QFile>
#include <QTemporaryDir>

#include <BareSqlite.h>
#include <BenchLog.h>
#include <BenchProgram.h>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

using BareSqlite::check;
using BareSqlite::Statement;

// Saves the same 1,000 sales twice, once through the business classes and once through prepared
// statements, and compares the fastest runs. A template shop is built once, and each pass works on
// a fresh copy of it, so no pass sees rows left by another. Both sides take their dates from
// dateOf and their products from kProducts, and the fixed amounts in the floor's SQL match those
// of saleLines. Copying, opening and closing the database stay outside the timed part.
// PrintFigures finds the results by benchmark name and by the statistic that runs registers, so
// these names must stay in step.
constexpr int kSales = 1000;
constexpr int kLines = 5;
// The order matters: the product at index p is added with the code P followed by p + 1, and the
// floor also takes p + 1 as its ProductID.
const char* const kProducts[kLines] = {"绿茶", "红茶", "花茶", "咖啡", "可可"};

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Days run from 1 to 28 and start over: sale 0 falls on 2024-03-01, sale 27 on 2024-03-28 and sale
// 28 on 2024-03-01 again. All sales stay in one month, which the floor relies on for its single
// counter row and single month row.
QString dateOf(int sale) { return QStringLiteral("2024-03-%1").arg(1 + sale % 28, 2, 10, QLatin1Char('0')); }

// A new shop with its five products, made once.
QString shopTemplate()
{
    // Set only once the shop has been built, so a non-empty path also means that the work is done.
    static QString path;
    if (!path.isEmpty())
        return path;
    const QString dir = folder().path() + QLatin1Char('/');
    CppSQLite3DB db;
    CppSQLite3DB stats;
    SchemaCreator creator(db, stats, dir);
    if (!creator.RunStartup().ok)
        std::abort();
    for (int i = 0; i < kLines; ++i) {
        bool exists = false;
        CppSQLite3Query q = CProductsBLL().AddProducts(db, QString::fromUtf8(kProducts[i]), QStringLiteral("P%1").arg(i + 1),
                                                       QString(), QStringLiteral("包"), QStringLiteral("100000"),
                                                       QStringLiteral("3"), QStringLiteral("8"), QStringLiteral("7"), false,
                                                       QString(), exists);
    }
    // Both databases are closed before the file is copied, so the copy is not taken from a
    // database still in use.
    db.close();
    stats.close();
    path = folder().filePath(QStringLiteral("shop.db"));
    if (!QFile::copy(dir + QStringLiteral("data.db"), path))
        std::abort();
    return path;
}

// Replaces the working database with an untouched copy of the template. The caller must have
// closed the previous one, since the same file name is used every time.
QString freshCopy()
{
    const QString work = folder().filePath(QStringLiteral("work.db"));
    // QFile::copy does not overwrite an existing file, so the old copy has to go first. On the
    // first pass there is nothing to remove, and the result is not checked.
    QFile::remove(work);
    // A journal left beside the database could be taken by SQLite for an interrupted transaction
    // of the new copy and rolled back into it.
    QFile::remove(work + QStringLiteral("-journal"));
    if (!QFile::copy(shopTemplate(), work))
        std::abort();
    return work;
}

// Each line is 2 pieces at 8.5, which makes 17, and five lines make the 85 passed to InsertBill as
// text. Change the price, the count or the number of lines, and that total and the constants in
// the floor's SQL must follow.
BillLines saleLines()
{
    BillLines lines;
    for (int i = 0; i < kLines; ++i)
        lines.push_back({QStringLiteral("P%1").arg(i + 1), QString::fromUtf8(kProducts[i]), QStringLiteral("包"),
                         QStringLiteral("8.5"), QStringLiteral("2"), QStringLiteral("17"), QString(), QString()});
    return lines;
}

// One iteration is the whole run of 1,000 sales, not a single sale.
void LibrarySales(benchmark::State& state)
{
    const BillLines lines = saleLines();
    for (auto _ : state) {
        state.PauseTiming();
        CppSQLite3DB db;
        db.open(freshCopy());
        state.ResumeTiming();

        CSaleBLL sale;
        CSysBLL sys;
        for (int i = 0; i < kSales; ++i) {
            const QString date = dateOf(i);
            db.execDML(QStringLiteral("begin transaction;"));
            // The number is drawn before the bill is inserted and the counter moved on after it,
            // all in one transaction, so a rollback undoes the bill and the counter together.
            const QString code = sys.GetBillCode(db, QStringLiteral("XSD"), date);
            QString err;
            const int id = sale.InsertBill(db, code, date, QString(), QStringLiteral("85"), QStringLiteral("85"),
                                           QStringLiteral("100"), QStringLiteral("85"), QString(), lines, kLines,
                                           QStringLiteral("Admin"), err, QStringLiteral("1"));
            // A failed sale marks the benchmark as failed and rolls back, so that no transaction
            // is left open when the database is closed.
            if (id < 1) {
                state.SkipWithError(err.toStdString().c_str());
                db.execDML(QStringLiteral("rollback transaction;"));
                break;
            }
            sys.UpDateBillCode(db, QStringLiteral("XSD"), date);
            db.execDML(QStringLiteral("commit transaction;"));
        }

        state.PauseTiming();
        // Each sale must leave one ledger row per line, 1000 * 5 = 5000 in all. With fewer, the
        // time would stand for less work than the floor does.
        if (db.execScalar(QStringLiteral("SELECT count(*) FROM Stocks WHERE BillType='出货';")) != kSales * kLines)
            state.SkipWithError("ledger rows missing");
        db.close();
        // The timer has to be running again when the iteration ends, because the benchmark library
        // stops it itself after the last one.
        state.ResumeTiming();
    }
    state.counters["sales"] = kSales;
}

// The statements are prepared once per pass, inside the timed part, and reused for all the sales.
// Values that don't change from sale to sale are written into the SQL, so only dates, codes, names
// and identifiers are bound.
void Floor(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* db = nullptr;
        check(sqlite3_open_v2(freshCopy().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
        sqlite3_busy_timeout(db, CppSQLite3DB::kBusyTimeoutMs);
        // Makes SQLite sync to disk at each commit. A lower setting would spare the floor that
        // disk work and make the library look slower beside it.
        check(sqlite3_exec(db, "PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr), db);
        state.ResumeTiming();
        {
            // The inner block ends the life of the statements before the connection is closed;
            // sqlite3_close_v2 keeps a connection alive while statements on it are not finalized.
            Statement head(db, "INSERT INTO SaleBills(BillCode,CompanyID,CompanyCode,CompanyName,BillAmount,"
                               "DiscountAmount,DiscountRate,GetAmount,OweAmount,BillDate,UserID,UserName,CreateDate,"
                               "LastUpdateDate,Remark,BillType) VALUES(?,2,'LS001','零售客户',85,85,1,85,0,?,0,'Admin',"
                               "'2024-03-01 10:00:00','2024-03-01 10:00:00','',1);");
            Statement line(db, "INSERT INTO SaleBillItems(SaleID,BillCode,ProductCode,ProductName,TypeName,UnitName,"
                               "UserName,CreateDate,LastUpdateDate,Remark,ProductID,TypeID,UnitID,Price,Amount,UserID,"
                               "ItemCount,SearchCode) VALUES(?,?,?,?,'其他类别','包','Admin','2024-03-01 10:00:00',"
                               "'2024-03-01 10:00:00','',?,2,2,8.5,17,0,2,'');");
            Statement ledger(db, "INSERT INTO Stocks(BillType,BillDate,BillCode,BillItemID,ProductID,ProductName,"
                                 "ProductCode,CompanyID,CompanyCode,CompanyName,OutCount,SalePrice,SaleAmount,IsSystem,"
                                 "IsVirtual,IsCale,SyncState,UserID,UserName,CreateDate,LastUpdateDate) VALUES('出货',?,"
                                 "?,?,?,?,?,2,'LS001','零售客户',2,8.5,17,0,0,0,0,0,'','2024-03-01','2024-03-01');");
            Statement stock(db, "UPDATE Products SET CurStock=CurStock-2 WHERE ProductID=?;");
            Statement dayInsert(db, "INSERT INTO Account(AccountDate,AccountCode,CompanyID,CompanyCode,CompanyName,"
                                    "ProjectID,ProjectName,ProjectType,AccountType,InAmount,OutAmount,AccountDesp,"
                                    "IsSystem,CreateDate,LastUpdateDate) VALUES(?,'',2,'LS001','零售客户',1,'销售收入',1,"
                                    "'收入',85,0,'销售货品',1,'2024-03-01','2024-03-01');");
            Statement dayUpdate(db, "UPDATE Account SET InAmount=InAmount+85 WHERE ProjectType=1 AND AccountDate=?;");
            Statement monthInsert(db, "INSERT INTO AccountMonth(Month,InAmount,OutAmount,Balance) VALUES(?,0,0,0);");
            Statement month(db, "UPDATE AccountMonth SET InAmount=InAmount+85, Balance=Balance+85;");
            Statement counter(db, "UPDATE BillCode SET LastNO=LastNO+1 WHERE BillType='XSD' AND YearMonth='202403';");
            // The counter statement is an UPDATE, which changes nothing if its row is missing, so
            // the row is put in once before the first sale.
            check(sqlite3_exec(db, "INSERT INTO BillCode(BillType,PreCode,YearMonth,LastNO) VALUES('XSD','XSD','202403',0);",
                               nullptr, nullptr, nullptr),
                  db);
            std::set<std::string> days;
            const std::string codes[kLines] = {"P1", "P2", "P3", "P4", "P5"};
            for (int i = 0; i < kSales; ++i) {
                const std::string date = dateOf(i).toStdString();
                char code[32];
                // The number is padded to four digits: sale 0 becomes XSD2024030001 and sale 999
                // becomes XSD2024031000, which fits the buffer easily.
                std::snprintf(code, sizeof code, "XSD202403%04d", i + 1);
                check(sqlite3_exec(db, "begin transaction;", nullptr, nullptr, nullptr), db);
                head.text(1, code);
                head.text(2, date);
                head.run(db);
                // Must be read before the next insert, which replaces the value. It ties the five
                // lines to their head.
                const sqlite3_int64 saleId = sqlite3_last_insert_rowid(db);
                for (int p = 0; p < kLines; ++p) {
                    const std::string& productCode = codes[p];
                    sqlite3_bind_int64(line.stmt, 1, saleId);
                    line.text(2, code);
                    line.text(3, productCode);
                    line.text(4, kProducts[p]);
                    sqlite3_bind_int(line.stmt, 5, p + 1);
                    line.run(db);
                    ledger.text(1, date);
                    ledger.text(2, code);
                    // By now the last inserted row is the sale line just written, so the ledger
                    // row points to that line and not to the head.
                    sqlite3_bind_int64(ledger.stmt, 3, sqlite3_last_insert_rowid(db));
                    sqlite3_bind_int(ledger.stmt, 4, p + 1);
                    ledger.text(5, kProducts[p]);
                    ledger.text(6, productCode);
                    ledger.run(db);
                    sqlite3_bind_int(stock.stmt, 1, p + 1);
                    stock.run(db);
                }
                // The insert into the set succeeds only for the first sale of a date. Sales 0 to
                // 27 therefore add a journal row each, and the other 972 add their 85 to an
                // existing one.
                if (days.insert(date).second) {
                    dayInsert.text(1, date);
                    dayInsert.run(db);
                } else {
                    dayUpdate.text(1, date);
                    dayUpdate.run(db);
                }
                // The month's row has to exist before month.run, which only updates.
                if (i == 0) {
                    monthInsert.text(1, date);
                    monthInsert.run(db);
                }
                month.run(db);
                counter.run(db);
                check(sqlite3_exec(db, "commit transaction;", nullptr, nullptr, nullptr), db);
            }
        }
        state.PauseTiming();
        sqlite3_close_v2(db);
        state.ResumeTiming();
    }
    state.counters["sales"] = kSales;
}

// An empty list gives 0.0, since there is no smallest element to read; 12, 10 and 11 give 10.
double fastest(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

// A single iteration is enough, as it already holds 1,000 sales. It is repeated three times and
// only the aggregates are reported, among them the "min" that PrintFigures looks up.
void runs(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3)
        ->ComputeStatistics("min", fastest)
        ->ReportAggregatesOnly(true);
}

BENCHMARK(LibrarySales)->Apply(runs);
BENCHMARK(Floor)->Apply(runs);

// The fastest runs against the floor's, in wall time (the disk's syncs
// weigh alike on both) and in processor time (the library's own work).
void PrintFigures(const BenchMain::FiguresReporter& figures)
{
    const auto* library = figures.Find("LibrarySales", "min");
    const auto* floor = figures.Find("Floor", "min");
    // If either result is missing, for instance when a filter left one benchmark out, there is
    // nothing to compare and no table is printed.
    if (!library || !floor)
        return;
    const BenchMain::FloorTable table(30, "quick sales of 5 lines");
    table.Row("saved, wall time", kSales, library->realMs, floor->realMs);
    table.Row("saved, processor time", kSales, library->cpuMs, floor->cpuMs);
    // The time covers all 1,000 sales in milliseconds, so 500 ms would give 1000 * 1000 / 500 =
    // 2000 sales per second.
    std::printf("library %.0f sales/s, floor %.0f sales/s\n", kSales * 1000.0 / library->realMs,
                kSales * 1000.0 / floor->realMs);
}

}  // namespace

int main(int argc, char** argv)
{
    const BenchMain::OwnLog log(folder().path(), "qvbench-bill-save");
    return BenchMain::Program(argc, argv).RunAndPrint(PrintFigures);
}
