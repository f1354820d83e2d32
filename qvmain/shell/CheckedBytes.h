#pragma once
#include <QString>

class TaskProgress;

// The bytes of a database file already opened and looked at, copied from
// that very descriptor into a private file that the engine then reads: a
// name swapped meanwhile for a pipe or another file reaches nothing. The
// copy is taken under the engine's own shared lock on the file (the lock
// bytes SQLite uses), so a writer's commit waits and the bytes are one
// committed state. Beside it go, under the copy's name, the file's -wal
// (its pages are part of the database) and a -journal that no writer
// holds (an unfinished write the engine then judges); each of them is
// taken only as a regular file, opened without waiting.
namespace CheckedBytes {

enum class Result {
    Copied,
    Busy,        // a writer kept the file locked for the busy time-out
    Unreadable,  // reading failed
    Full,        // the disk of the copy is full
    Unwritable,  // the copy could not be written otherwise
    Cancelled,   // the progress was cancelled
};

// fd: the checked file, opened for reading; real: its path, whose -wal and
// -journal are looked for; target must not exist yet. error: the system's
// words when not Copied; a failed copy leaves no file. progress (when
// given) sees the file's pages copied, and a cancel stops the copy.
[[nodiscard]] Result Copy(int fd, const QString& real, const QString& target, QString& error,
                          TaskProgress* progress = nullptr);

// The bytes of a database file this process's own connections have open
// (data.db), read through the engine's file layer under its shared lock:
// that lock is then the process's own, and closing the file leaves the
// locks of those connections (a descriptor of the file opened and closed
// beside the engine would drop every lock the process holds on it). Only
// the file itself: a -wal or -journal beside it is the caller's to look at
// first. The rest as Copy.
[[nodiscard]] Result CopyOpen(const QString& path, const QString& target, QString& error,
                              TaskProgress* progress = nullptr);

// Whether a copy's header says a database in rollback-journal mode (not
// WAL): then the copy is the database as the engine reads it, unless a
// -wal or -journal lies beside its source.
[[nodiscard]] bool RollbackHeader(const QString& copy);

}  // namespace CheckedBytes
