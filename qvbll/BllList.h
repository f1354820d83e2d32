#pragma once
#include "QvbllExport.h"

#include "CppSQLite3DB.h"

#include <QString>

// Lists: counted, and in the order their rows were entered.
namespace BllList {
// Runs "select count(*) from (" + sql + ")" into count, then sql.
[[nodiscard]] QVBLL_API CppSQLite3Query Counted(CppSQLite3DB& db, const QString& sql, const SqlParams& params,
                                                long& count);
[[nodiscard]] QVBLL_API CppSQLite3Query Counted(CppSQLite3DB& db, const QString& sql, const SqlParams& params,
                                                int& count);

// The order of a list with a running balance: by the date, and one day's
// rows in the order they were entered, by the time each row stores when
// written (the statement's column Entered), then by the tie columns (rows
// entered within one second). By kind or by code, one side of a day would
// all come first and the balance would pass through figures the books
// never had.
[[nodiscard]] inline QString EnteredOrder(const QString& dateColumn, const QString& tieColumns)
{
    return QStringLiteral(" ORDER BY %1, ifnull(Entered,''), %2").arg(dateColumn, tieColumns);
}
}  // namespace BllList
