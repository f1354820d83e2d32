/*
 * Tells from a file's header whether it is in WAL mode, and switches a database back to a rollback
 * journal. FileToRollback opens a connection of its own and hands it to ToRollback, which closes
 * its statement but not the connection.
 */
#include "SqliteJournal.h"

#include "SqliteHandle.h"

#include <QFile>
#include <sqlite3.h>

#include <memory>

namespace SqliteJournal {

namespace {

QString Words(sqlite3* db, int rc)
{
    // Without a handle, or when the handle records no error, rc supplies the general text instead.
    return db && sqlite3_errcode(db) != SQLITE_OK ? QString::fromUtf8(sqlite3_errmsg(db))
                                                  : QString::fromUtf8(sqlite3_errstr(rc));
}

}  // namespace

bool IsWal(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Twenty bytes are just enough to reach offsets 18 and 19; the size is checked first, so at()
    // stays in range.
    const QByteArray header = f.read(20);
    return header.size() == 20 && header.startsWith("SQLite format 3") && header.at(18) == 2 &&
           header.at(19) == 2;
}

bool ToRollback(sqlite3* db, QString& error)
{
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA main.journal_mode=DELETE", -1, &raw, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    if (rc == SQLITE_OK && (rc = sqlite3_step(raw)) == SQLITE_ROW &&
        qstricmp(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)), "delete") == 0)
        return true;
    // The engine answers the mode it kept when it could not change it.
    error = rc == SQLITE_ROW ? QStringLiteral("database is still in WAL mode") : Words(db, rc);
    return false;
}

bool FileToRollback(const QString& path, QString& error)
{
    SqliteHandle::Db db;
    const int rc = SqliteHandle::Open(path, SQLITE_OPEN_READWRITE, db, 0);
    if (rc != SQLITE_OK) {
        error = Words(db.get(), rc);
        return false;
    }
    return ToRollback(db.get(), error);
}

}  // namespace SqliteJournal
