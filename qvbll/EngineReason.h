#pragma once
#include "QvbllExport.h"

#include <QString>

struct sqlite3;

// Failures of the database engine and of the system in the program's words:
// both speak English ("unable to open database file", "Permission
// denied"). The English detail goes to the log.
namespace EngineReason {

// Why an engine call on a connection failed: its result code (rc, or the
// connection's last one when rc is -1) and the system's error behind it.
// db may be null when the connection could not be made; file, the
// database file, tells why one could not be made where it was to be.
[[nodiscard]] QVBLL_API QString OfDatabase(sqlite3* db, int rc = -1, const QString& file = QString());

// A system error number (errno) in words.
[[nodiscard]] QVBLL_API QString OfSystem(int error);

}  // namespace EngineReason
