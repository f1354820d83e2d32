#pragma once
#include "QvbllExport.h"

#include "CppSQLite3DB.h"

#include <QString>

// The one-time preparations of the local order tables: the seller's memo
// column of databases made before it existed, and the area table filled
// from the area file that ships beside the program.
class QVBLL_API CNetAreaBLL {
public:
    // Adds net_tbbillmain.seller_memo; an error (the column is there) is
    // ignored.
    static void AddSellerMemoColumn(CppSQLite3DB& db);
    // Copies net_tbcity of the file at areaPath into db's, in one unit,
    // when db's is empty and the file exists. Rows copied, 0 when nothing
    // was to do, -1 on a database error (errText; db unchanged).
    static int ImportAreas(CppSQLite3DB& db, const QString& areaPath, QString& errText);
};
