/*
 * Reads one day's usage counts with their rowids and later subtracts exactly those counts from the
 * same rows.
 */
#include "UsageRows.h"

#include <ScopedTransaction.h>

namespace UsageRows {

QList<UsageRow> OfDay(CppSQLite3DB& statsDb, const QString& day)
{
    QList<UsageRow> rows;
    CppSQLite3Query q = statsDb.execQuery(
        QStringLiteral("SELECT rowid, UseDate, FunNo, UseTimes FROM OperateInfo WHERE UseDate=? ORDER BY rowid;"),
        {day});
    for (; !q.eof(); q.nextRow())
        rows.append({q.fieldValue(0).toLongLong(), q.getStringField(1), q.getStringField(2), q.getStringField(3)});
    return rows;
}

void TakeReported(CppSQLite3DB& statsDb, const QList<UsageRow>& rows)
{
    ScopedTransaction unit(statsDb);
    for (const UsageRow& row : rows) {
        // Subtracting by rowid keeps later uses: a row reported at 5 that has since grown to 7
        // stays with 2, one still at 5 reaches 0 and is deleted next.
        statsDb.execDML(QStringLiteral("UPDATE OperateInfo SET UseTimes=UseTimes-? WHERE rowid=?;"),
                        {row.useTimes.toLongLong(), row.rowId});
        statsDb.execDML(QStringLiteral("DELETE FROM OperateInfo WHERE rowid=? AND UseTimes<=0;"), {row.rowId});
    }
    unit.commit();
}

}  // namespace UsageRows
