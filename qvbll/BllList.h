#pragma once
#include "QvbllExport.h"

#include "CppSQLite3DB.h"

// Counted lists: the row count of the whole list, then the list itself.
namespace BllList {
// Runs "select count(*) from (" + sql + ")" into count, then sql.
[[nodiscard]] QVBLL_API CppSQLite3Query Counted(CppSQLite3DB& db, const QString& sql, const SqlParams& params,
                                                long& count);
[[nodiscard]] QVBLL_API CppSQLite3Query Counted(CppSQLite3DB& db, const QString& sql, const SqlParams& params,
                                                int& count);
}  // namespace BllList
