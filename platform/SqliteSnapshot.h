#pragma once
#include <QString>

class TaskProgress;

// A copy of a database file as the engine reads it, not as its bytes lie:
// the file opened read-only and its pages copied by the engine's online
// backup in one step under one shared lock, so a writer's commit waits and
// the copy is one committed state; the pages of its -wal file are read. A
// -journal left by a writer that died cannot be rolled back read-only, so
// such a file is refused rather than copied with the uncommitted pages.
// The copy is a new owner-only file in rollback-journal mode (a file
// header that says WAL is not taken over).
namespace SqliteSnapshot {

enum class Result {
    Copied,
    HotJournal,    // a -journal of an unfinished write beside the file
    Busy,          // a writer held the file longer than the busy time-out
    NotADatabase,  // no SQLite database file
    Damaged,       // the engine reports corruption
    Unreadable,    // any other failure to read the file
    Full,          // the disk of the copy is full
    Unwritable,    // the copy could not be written otherwise
};

// target must not exist yet; error receives the engine's words when the
// result is not Copied, and a failed copy is removed. progress (when given)
// sees the pages copied, and a cancel stops the copy (Unreadable, nothing
// left behind).
[[nodiscard]] Result Copy(const QString& source, const QString& target, QString& error,
                          TaskProgress* progress = nullptr);

}  // namespace SqliteSnapshot
