#include "SqlitePageCopy.h"

#include "TaskProgress.h"

#include <sqlite3.h>

namespace SqlitePageCopy {

namespace {

// A read transaction of the source held across the steps: the engine's own
// would end with each step and let a writer change the file between them,
// which restarts the copy. false when none could be had; the first step then
// meets the same cause (a lock, a hot journal, no database) and says it.
bool HoldSource(sqlite3* source)
{
    if (!sqlite3_get_autocommit(source))
        return false;
    if (sqlite3_exec(source, "BEGIN; SELECT 1 FROM sqlite_master LIMIT 1;", nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    if (!sqlite3_get_autocommit(source))
        sqlite3_exec(source, "ROLLBACK;", nullptr, nullptr, nullptr);
    return false;
}

int Step(sqlite3_backup* backup, int pages, int busyRetries)
{
    int rc = sqlite3_backup_step(backup, pages);
    for (int tries = 0; tries < busyRetries && (rc == SQLITE_BUSY || rc == SQLITE_LOCKED); ++tries) {
        sqlite3_sleep(kBusyPauseMs);
        rc = sqlite3_backup_step(backup, pages);
    }
    return rc;
}

}  // namespace

int Run(sqlite3_backup* backup, sqlite3* source, TaskProgress* progress, int busyRetries)
{
    if (!progress)
        return Step(backup, -1, busyRetries);
    const bool held = HoldSource(source);
    int rc = SQLITE_OK;
    while (rc == SQLITE_OK) {
        if (progress->Cancelled()) {
            rc = SQLITE_INTERRUPT;
            break;
        }
        rc = Step(backup, kStepPages, busyRetries);
        if (rc != SQLITE_OK && rc != SQLITE_DONE)
            break;
        const int total = sqlite3_backup_pagecount(backup);
        progress->SetTotal(total);
        progress->SetDone(total - sqlite3_backup_remaining(backup));
    }
    if (held)
        sqlite3_exec(source, "COMMIT;", nullptr, nullptr, nullptr);
    return rc;
}

}  // namespace SqlitePageCopy
