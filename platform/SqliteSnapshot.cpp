#include "SqliteSnapshot.h"

#include "SqliteHandle.h"
#include "SqliteJournal.h"
#include "SqlitePageCopy.h"

#include <QFile>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace SqliteSnapshot {

namespace {

using Db = SqliteHandle::Db;

Result ResultOf(int rc)
{
    if (rc == SQLITE_READONLY_ROLLBACK)
        return Result::HotJournal;
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        return Result::NotADatabase;
    case SQLITE_CORRUPT:
        return Result::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Result::Busy;
    case SQLITE_FULL:
        return Result::Full;
    default:
        return Result::Unreadable;
    }
}

QString Words(sqlite3* db, int rc)
{
    return db && sqlite3_errcode(db) != SQLITE_OK ? QString::fromUtf8(sqlite3_errmsg(db))
                                                  : QString::fromUtf8(sqlite3_errstr(rc));
}

// Waits the busy time-out, looking every millisecond: a program that
// commits again and again leaves its file free only for moments, which the
// engine's own waits (growing to 100 ms) would miss.
int OpenPolling(const QString& path, int flags, Db& db)
{
    return SqliteHandle::Open(path, flags, db, SqliteHandle::kBusyTimeoutMs, SqliteHandle::Poll::EveryMillisecond);
}

// The copy's own journal mode; the pages copied brought the source's header.
// Setting it reads the copy's schema: a source damaged past its first page
// fails here, and says so, not that the copy could not be written.
Result RollbackJournal(const QString& target, QString& error)
{
    Db db;
    const int rc = OpenPolling(target, SQLITE_OPEN_READWRITE, db);
    if (rc == SQLITE_OK && SqliteJournal::ToRollback(db.get(), error))
        return Result::Copied;
    if (rc != SQLITE_OK)
        error = Words(db.get(), rc);
    const int code = db ? sqlite3_errcode(db.get()) & 0xff : rc & 0xff;
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_FULL)
        return ResultOf(code);
    return Result::Unwritable;
}

Result Backup(const QString& source, const QString& target, bool& made, QString& error, TaskProgress* progress)
{
    Db src;
    int rc = OpenPolling(source, SQLITE_OPEN_READONLY, src);
    if (rc != SQLITE_OK) {
        error = Words(src.get(), rc);
        return ResultOf(rc);
    }
    // Made here first: the engine would make it readable by everyone.
    const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return Result::Unwritable;
    }
    ::close(fd);
    made = true;
    Db dst;
    if ((rc = OpenPolling(target, SQLITE_OPEN_READWRITE, dst)) != SQLITE_OK) {
        error = Words(dst.get(), rc);
        return Result::Unwritable;
    }
    sqlite3_backup* backup = sqlite3_backup_init(dst.get(), "main", src.get(), "main");
    if (!backup) {
        error = Words(dst.get(), SQLITE_ERROR);
        return Result::Unwritable;
    }
    // One shared lock from the first page to the last.
    rc = SqlitePageCopy::Run(backup, src.get(), progress);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        // The step's own code, extended (a hot journal), names the cause.
        error = Words(dst.get(), rc);
        return ResultOf(rc);
    }
    dst.reset();
    return RollbackJournal(target, error);
}

}  // namespace

Result Copy(const QString& source, const QString& target, QString& error, TaskProgress* progress)
{
    bool made = false;
    const Result result = Backup(source, target, made, error, progress);
    if (result != Result::Copied && made) {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(target + QLatin1String(suffix));
    }
    return result;
}

}  // namespace SqliteSnapshot
