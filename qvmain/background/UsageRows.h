#pragma once
#include <CppSQLite3DB.h>

#include <QList>
#include <QString>

// One usage record of OperateInfo (statistics database) as a report sends it.
struct UsageRow {
    qint64 rowId = 0;
    QString useDate;
    QString funNo;
    QString useTimes;
};

// The usage records a report reads and takes back once the service has
// accepted them. Uses recorded while a report is on its way add to the
// counts; only what was reported is taken off, so they stay for the next
// report.
namespace UsageRows {
// The records of one day (UseDate text as stored), in the order written.
[[nodiscard]] QList<UsageRow> OfDay(CppSQLite3DB& statsDb, const QString& day);
// Takes the reported counts off their records and deletes the records left
// at zero, as one unit. A database failure reaches the caller.
void TakeReported(CppSQLite3DB& statsDb, const QList<UsageRow>& rows);
}  // namespace UsageRows
