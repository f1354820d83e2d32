/*
 * Runs a list statement twice with the same parameters, first wrapped in a count and then as
 * given.
 */
#include "BllList.h"

namespace BllList {

CppSQLite3Query Counted(CppSQLite3DB& db, const QString& sql, const SqlParams& params, long& count)
{
    QString inner = sql.trimmed();
    // A semicolon inside the parentheses of the count would be a syntax error.
    while (inner.endsWith(QLatin1Char(';')))
        inner.chop(1);
    count = db.execScalar(QStringLiteral("select count(*) from (") + inner + QStringLiteral(")"), params);
    return db.execQuery(sql, params);
}

CppSQLite3Query Counted(CppSQLite3DB& db, const QString& sql, const SqlParams& params, int& count)
{
    long n = 0;
    CppSQLite3Query q = Counted(db, sql, params, n);
    count = int(n);
    return q;
}

}  // namespace BllList
