#pragma once
// The floor of a full recost: every ledger row read, then written back as it
// was, in one transaction on a connection of its own through the bare SQLite
// C API (the shop stays as it was). A recost must at least read and write
// every row.
#include "BareSqlite.h"

#include <QString>

#include <vector>

namespace BareSqlite {

// The rows of the ledger of the data.db at path.
inline long RewriteLedger(const QString& path, int busyTimeoutMs)
{
    struct Values {
        sqlite3_int64 id;
        sqlite3_int64 marks[4];  // SortID, IsCale, IsCale2, IsVirtual
        double v[9];
    };
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    check(sqlite3_exec(db, "PRAGMA synchronous=FULL; BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), db);
    std::vector<Values> all;
    {
        Statement read(db, "SELECT StockID, SortID, IsCale, IsCale2, IsVirtual, BillType, BillDate, "
                           "InCount, InPrice, InAmount, OutCount, OutPrice, OutAmount, LastCount, "
                           "LastPrice, LastAmount FROM Stocks;");
        while (sqlite3_step(read.stmt) == SQLITE_ROW) {
            Values v{sqlite3_column_int64(read.stmt, 0), {}, {}};
            for (int i = 0; i < 4; ++i)
                v.marks[i] = sqlite3_column_int64(read.stmt, 1 + i);
            (void)sqlite3_column_text16(read.stmt, 5);
            (void)sqlite3_column_text16(read.stmt, 6);
            for (int i = 0; i < 9; ++i)
                v.v[i] = sqlite3_column_double(read.stmt, 7 + i);
            all.push_back(v);
        }
    }
    {
        Statement write(db, "UPDATE Stocks SET SortID=?, IsCale=?, IsCale2=?, IsVirtual=?, InCount=?, "
                            "InPrice=?, InAmount=?, OutCount=?, OutPrice=?, OutAmount=?, LastCount=?, "
                            "LastPrice=?, LastAmount=? WHERE StockID=?;");
        for (const Values& v : all) {
            for (int i = 0; i < 4; ++i)
                sqlite3_bind_int64(write.stmt, 1 + i, v.marks[i]);
            for (int i = 0; i < 9; ++i)
                sqlite3_bind_double(write.stmt, 5 + i, v.v[i]);
            sqlite3_bind_int64(write.stmt, 14, v.id);
            write.run(db);
        }
    }
    check(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), db);
    sqlite3_close_v2(db);
    return long(all.size());
}

}  // namespace BareSqlite
