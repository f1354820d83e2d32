/*
 * Times nothing itself but does the bare work that shop actions are measured against, with direct
 * SQLite calls and libxlsxwriter. The functions share no state: those that read a file open their
 * own connections through Open and close them on return, while WriteCells is handed a query. All
 * but BackupFile return a count of what they read or wrote.
 */
#include "ScaleFloors.h"

#include "BareBillList.h"
#include "BareSqlite.h"
#include "CppSQLite3DB.h"

#include <QFile>

#include <xlsxwriter.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Closer {
    // sqlite3_close_v2 accepts a null handle and puts off the close while statements are still
    // open. The functions below declare a connection before its statements, so it is destroyed
    // after them.
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, Closer>;

Connection Open(const QString& file, int flags)
{
    sqlite3* db = nullptr;
    BareSqlite::check(sqlite3_open_v2(file.toUtf8().constData(), &db, flags, nullptr), db);
    sqlite3_busy_timeout(db, CppSQLite3DB::kBusyTimeoutMs);
    return Connection(db);
}

}  // namespace

namespace ScaleFloors {

long StockPeriod(const QString& dataFile, const QString& from, const QString& to)
{
    const Connection db = Open(dataFile, SQLITE_OPEN_READONLY);
    BareSqlite::Statement products(db.get(), "SELECT ProductID FROM Products ORDER BY ProductID;");
    BareSqlite::Statement before(db.get(), "SELECT LastCount, LastAmount FROM Stocks WHERE ProductID=?1 AND "
                                           "BillDate<?2 ORDER BY BillDate DESC, SortID DESC LIMIT 1;");
    BareSqlite::Statement period(db.get(), "SELECT InCount, InAmount, OutCount, OutAmount FROM Stocks WHERE "
                                           "ProductID=?1 AND BillDate BETWEEN ?2 AND ?3;");
    // The dates are bound once, since sqlite3_reset keeps bindings; only ?1 changes per product. A
    // row dated exactly from belongs to the period, as BETWEEN takes in both ends and the earlier
    // lookup uses a strict <.
    before.text(2, from);
    period.text(2, from);
    period.text(3, to);
    long read = 0;
    double sum = 0;
    while (sqlite3_step(products.stmt) == SQLITE_ROW) {
        const sqlite3_int64 id = sqlite3_column_int64(products.stmt, 0);
        sqlite3_bind_int64(before.stmt, 1, id);
        sqlite3_bind_int64(period.stmt, 1, id);
        bool any = false;
        if (sqlite3_step(before.stmt) == SQLITE_ROW) {
            sum += sqlite3_column_double(before.stmt, 0) + sqlite3_column_double(before.stmt, 1);
            any = true;
        }
        // Must come before the next bind: SQLite refuses to bind to a statement that was stepped
        // and not reset, and the old product would stay bound.
        sqlite3_reset(before.stmt);
        while (sqlite3_step(period.stmt) == SQLITE_ROW) {
            for (int c = 0; c < 4; ++c)
                sum += sqlite3_column_double(period.stmt, c);
            any = true;
        }
        sqlite3_reset(period.stmt);
        // Adds one per product, however many rows it had: one earlier row and three in the period
        // count 1, no row at all counts 0.
        read += any;
    }
    return sum == -1.0 ? 0 : read;  // the sum is read, so no fetch is left out
}

long SaleBillList(const QString& dataFile, const QString& from, const QString& to)
{
    const Connection db = Open(dataFile, SQLITE_OPEN_READONLY);
    BareSqlite::Statement list(db.get(), BareSqlite::kSaleBillListSql);
    list.text(1, from);
    list.text(2, to);
    list.text(3, "%%");
    long rows = 0;
    const int columns = sqlite3_column_count(list.stmt);
    while (sqlite3_step(list.stmt) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c)
            (void)sqlite3_column_text16(list.stmt, c);
        ++rows;
    }
    return rows;
}

long OpenShop(const QString& folder)
{
    long objects = 0;
    for (const char* name : {"data.db", "syscfg"}) {
        const Connection db = Open(folder + QLatin1String(name), SQLITE_OPEN_READONLY);
        // sqlite3_open_v2 does not load the schema by itself; a query on sqlite_master forces
        // SQLite to read it.
        BareSqlite::Statement schema(db.get(), "SELECT count(*) FROM sqlite_master;");
        if (sqlite3_step(schema.stmt) == SQLITE_ROW)
            objects += sqlite3_column_int64(schema.stmt, 0);
    }
    return objects;
}

void BackupFile(const QString& from, const QString& target)
{
    QFile::remove(target);
    const Connection source = Open(from, SQLITE_OPEN_READONLY);
    const Connection copy = Open(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // The destination comes first. On a null result the error code is in the destination
    // connection, so copy is asked and not source.
    sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", source.get(), "main");
    if (!backup)
        BareSqlite::check(sqlite3_errcode(copy.get()), copy.get());
    sqlite3_backup_step(backup, -1);
    BareSqlite::check(sqlite3_backup_finish(backup), copy.get());
}

long WriteCells(CppSQLite3Query query, const QString& path)
{
    QFile::remove(path);
    // Rows straight to the file, as a large export has to write them.
    lxw_workbook_options options{};
    // In this mode a row is flushed once a later one begins, so cells must be written in row
    // order, as the loops below do.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(path.toUtf8().constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    const int fields = query.numFields();
    for (int c = 0; c < fields; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), query.fieldName(c).toUtf8().constData(), nullptr);
    long row = 0;
    for (; !query.eof(); query.nextRow()) {
        // Raised before writing because row 0 holds the field names: three records land in rows 1
        // to 3, and 3 is returned.
        ++row;
        for (int c = 0; c < fields; ++c)
            worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(c), query.getStringField(c).toUtf8().constData(),
                                   nullptr);
    }
    workbook_close(book);
    return row;
}

}  // namespace ScaleFloors
