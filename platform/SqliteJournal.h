#pragma once
#include <QString>

struct sqlite3;

// The program keeps its files in rollback-journal mode: a file an older copy
// left in WAL mode needs a -shm and a -wal beside it even to be read, so a
// copy of it cannot be read from a read-only folder and leaves them behind
// in a writable one, and the engine cannot copy pages of another size into
// it. Header bytes 18 and 19 say which mode a file is in (2: WAL).
namespace SqliteJournal {

// Whether the file's header says WAL; false for a file too short or no
// database, which the engine then judges.
[[nodiscard]] bool IsWal(const QString& file);

// Switches the connection's main database to rollback-journal mode (a
// no-op for a file already in it). false with the engine's words when it
// could not: another connection still has the file open in WAL mode.
[[nodiscard]] bool ToRollback(sqlite3* db, QString& error);

// The file at path switched as ToRollback does, through a connection of
// its own that does not wait for another's lock.
[[nodiscard]] bool FileToRollback(const QString& path, QString& error);

}  // namespace SqliteJournal
