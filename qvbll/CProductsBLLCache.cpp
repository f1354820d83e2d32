/*
 * Loads the quick-search lists from Products and manages ProdCache, the log of product changes
 * that callers can read to update their lists without a full reload.
 */
#include "CProductsBLL.h"

#include "CSuperLog.h"

void CProductsBLL::GetProdListCache(CppSQLite3DB& db, QStringList& localList, QStringList& netList, int /*unused*/)
{
    localList.clear();
    QString sql = QStringLiteral("SELECT SearchCode, ProductName, TypeName, IsLocal FROM Products "
                                 "WHERE IsDisable=0 AND IsLocal=1 ORDER BY SearchCode;");
    // sql is reassigned before each statement, so the log names the one that failed; an error
    // while reading the products leaves ProdCache uncleared.
    try {
        CppSQLite3Query q = db.execQuery(sql);
        for (; !q.eof(); q.nextRow()) {
            QStringList& list = q.getIntField(3) == 1 ? localList : netList;
            list << CacheEntry(q.getStringField(0), q.getStringField(1), q.getStringField(2));
        }
        q.finalize();
        // The lists now hold every change made so far.
        sql = QStringLiteral("DELETE FROM ProdCache;");
        db.execDML(sql);
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("Err:") + e.errorMessage() + QStringLiteral("\r\nsql=") + sql,
                            LOG_LEVEL_INFO, true);
    }
}

CppSQLite3Query CProductsBLL::GetProdListCachUpdate(CppSQLite3DB& db)
{
    // The rows come sorted by Flag, highest first, not in the order they were written.
    return db.execQuery(QStringLiteral("SELECT Flag, UpdateValue, OldValue FROM ProdCache ORDER BY Flag DESC;"));
}

void CProductsBLL::ClearProdListCache(CppSQLite3DB& db) { db.execDML(QStringLiteral("DELETE FROM ProdCache;")); }
