#pragma once
#include <QString>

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
};

// fd: the checked file, opened for reading; real: its path, whose -wal and
// -journal are looked for; target must not exist yet. error: the system's
// words when not Copied; a failed copy leaves no file.
[[nodiscard]] Result Copy(int fd, const QString& real, const QString& target, QString& error);

}  // namespace CheckedBytes
