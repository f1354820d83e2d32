#pragma once
#include <QByteArray>

// A SQLite VFS that passes everything to the default one and fails writes
// on demand: write number N (counted from arm(), over every file the
// engine opens through it: database, journal, temporary files) fails with
// the given code, once or together with every write after it. Open a
// connection through it with CppSQLite3DB::open(path, FaultVfs::name()).
// One per process; not for concurrent use.
//
//   FaultVfs::arm(7, SQLITE_FULL, FaultVfs::Mode::Once);
//   ... the unit of work ...
//   FaultVfs::disarm();
//   if (FaultVfs::failures() == 0) { /* the unit ran with no fault */ }
namespace FaultVfs {

enum class Mode { Once, FromThenOn };

// Registers the VFS (not as the default) on first use; its name.
[[nodiscard]] QByteArray name();

void arm(int writeNumber, int errorCode, Mode mode);
void disarm();
// Writes since arm(), and how many of them failed.
[[nodiscard]] int writes();
[[nodiscard]] int failures();

}  // namespace FaultVfs
