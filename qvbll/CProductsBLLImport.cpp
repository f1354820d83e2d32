/*
 * Deletes catalogue rows (IsLocal=0) from Products by name, or by name or code, and enlarges
 * SQLite's page cache for a big import.
 */
#include "CProductsBLL.h"

#include "BllTexts.h"

using BllTexts::Safe;

void CProductsBLL::DeleteCatalogueProducts(CppSQLite3DB& db, QString code, QString name)
{
    code = Safe(code);
    name = Safe(name);
    // An empty code would match every catalogue row without a code, so it is left out.
    if (code.isEmpty())
        db.execDML(QStringLiteral(" DELETE FROM Products WHERE (ProductName=? ) AND IsLocal=0;"), {name});
    else
        db.execDML(QStringLiteral(" DELETE FROM Products WHERE (ProductCode=? OR ProductName=? ) AND IsLocal=0;"),
                   {code, name});
}

void CProductsBLL::PrepareLargeImport(CppSQLite3DB& db) { db.execDML(QStringLiteral("PRAGMA cache_size = 80000;")); }
