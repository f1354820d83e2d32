#pragma once
// The floors of the grown shop's actions, each the least work the action
// has to do on the same file: through the bare SQLite C API, one
// sqlite3_backup, or bare libxlsxwriter.
#include <QString>

class CppSQLite3Query;

namespace ScaleFloors {

// The stock statistics of a period: for every product one index probe for
// its last ledger row before the start and a walk of its rows in the
// period, on the (ProductID, BillDate, SortID) index. The products read.
long StockPeriod(const QString& dataFile, const QString& from, const QString& to);

// The sale bill list's statement over the period, read to its last row
// with every column fetched. The bills.
long SaleBillList(const QString& dataFile, const QString& from, const QString& to);

// data.db and syscfg of the program folder opened and their schema read,
// as any start must. The tables and indexes.
long OpenShop(const QString& folder);

// One sqlite3_backup of the file into target, in one step.
void BackupFile(const QString& from, const QString& target);

// Every field of every row as a text cell of a workbook at path, under a
// head row of the field names. The rows written.
long WriteCells(CppSQLite3Query query, const QString& path);

}  // namespace ScaleFloors
