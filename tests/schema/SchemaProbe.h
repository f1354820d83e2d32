#pragma once
#include "CppSQLite3DB.h"

#include <QString>
#include <QStringList>

// Read-only views of a database for the schema tests.
namespace SchemaProbe {
// Every table's PRAGMA table_info and every named index, one line each,
// tables in name order.
[[nodiscard]] QString tableInfo(CppSQLite3DB& db);
// Schema and every row (quoted, in rowid order) of every table: two equal
// dumps mean nothing changed.
[[nodiscard]] QString dump(CppSQLite3DB& db);
[[nodiscard]] int count(CppSQLite3DB& db, const QString& table);
[[nodiscard]] QStringList tables(CppSQLite3DB& db);
// The named (non-automatic) indexes.
[[nodiscard]] QStringList indexes(CppSQLite3DB& db);
// Lines of the log that start with the prefix.
[[nodiscard]] int logLines(const QString& log, const QString& prefix);
}  // namespace SchemaProbe
