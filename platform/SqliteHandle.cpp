/*
 * Opens SQLite connections and sets how each waits for a lock, by the engine's time-out or by a
 * handler that sleeps a millisecond per call.
 */
#include "SqliteHandle.h"

#include <QFile>
#include <sqlite3.h>

#include <cstdint>

namespace SqliteHandle {

namespace {

// The engine's own waits would miss a lock free only for moments.
int EveryMillisecond(void* busyMs, int count)
{
    // The limit travels in the pointer value itself, so no storage has to outlive the connection.
    // With 5000, counts 0 to 4999 sleep and the next gives up; with 0 the first call does.
    if (count >= int(reinterpret_cast<std::intptr_t>(busyMs)))
        return 0;
    sqlite3_sleep(1);
    return 1;
}

}  // namespace

void Close::operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }

int Open(const QString& path, int flags, Db& db, int busyMs, Poll poll, const char* vfs)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, vfs);
    // Owned before rc is looked at, so a handle from a failed open is closed too.
    db.reset(raw);
    if (rc == SQLITE_OK)
        SetBusyWait(raw, busyMs, poll);
    return rc;
}

void SetBusyWait(sqlite3* db, int busyMs, Poll poll)
{
    if (poll == Poll::EveryMillisecond)
        sqlite3_busy_handler(db, &EveryMillisecond, reinterpret_cast<void*>(std::intptr_t(busyMs)));
    else
        sqlite3_busy_timeout(db, busyMs);
}

}  // namespace SqliteHandle
