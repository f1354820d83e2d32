#pragma once

struct sqlite3;
struct sqlite3_backup;
class TaskProgress;

// The steps of one online backup (sqlite3_backup_init to _finish stay the
// caller's): without a progress the pages go in one step, as they always
// did; with one they go a few megabytes at a time, so the window's bar moves
// with the pages done of the page count and a cancel is seen between steps.
// The source is read in one read transaction from the first step to the
// last, so the copy is still one committed state that a writer waits for;
// the destination is written in one write transaction, committed by the
// last step and rolled back by _finish when the copy stops short.
namespace SqlitePageCopy {

inline constexpr int kStepPages = 1024;
inline constexpr int kBusyPauseMs = 100;

// Runs the steps; a step that finds a lock is tried again busyRetries times,
// kBusyPauseMs apart. Returns the last step's code: SQLITE_DONE when every
// page was copied, SQLITE_INTERRUPT when the progress was cancelled first.
[[nodiscard]] int Run(sqlite3_backup* backup, sqlite3* source, TaskProgress* progress, int busyRetries = 0);

}  // namespace SqlitePageCopy
