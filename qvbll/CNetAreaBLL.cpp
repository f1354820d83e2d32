/*
 * Prepares two tables of the shop database: it adds a memo column to the bills and fills an empty
 * city table from a separate area database file. Both steps can be repeated, since an existing
 * column or a filled table is left alone.
 */
#include "CNetAreaBLL.h"

#include "CppSQLite3Exception.h"
#include "CppSQLite3Query.h"
#include "ScopedTransaction.h"

#include <QFileInfo>

void CNetAreaBLL::AddSellerMemoColumn(CppSQLite3DB& db)
{
    try {
        db.execDML(QStringLiteral("ALTER TABLE net_tbbillmain ADD COLUMN seller_memo DEFAULT '';"));
    } catch (const CppSQLite3Exception&) {
        // The column exists already.
    }
}

int CNetAreaBLL::ImportAreas(CppSQLite3DB& db, const QString& areaPath, QString& errText)
{
    if (!QFileInfo(areaPath).isFile())
        return 0;
    try {
        if (db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbcity;")) > 0)
            return 0;
        CppSQLite3DB area;
        area.open(areaPath);
        CppSQLite3Query q = area.execQuery(QStringLiteral("SELECT id, name, parent_id, type FROM net_tbcity;"));
        // The rows are committed together after the last one, so the count check above does not
        // meet a half-filled table.
        ScopedTransaction unit(db);
        int rows = 0;
        for (; !q.eof(); q.nextRow(), ++rows)
            db.execDML(QStringLiteral("INSERT INTO net_tbcity (id, name, parent_id, type) VALUES (?, ?, ?, ?);"),
                       {q.getIntField(0), q.getStringField(1), q.getIntField(2), q.getIntField(3)});
        unit.commit();
        return rows;
    } catch (const CppSQLite3Exception& e) {
        errText = e.errorMessage();
        return -1;
    }
}
