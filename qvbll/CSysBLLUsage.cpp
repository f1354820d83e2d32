// Usage records of OperateInfo (on the statistics connection), the
// installation identifier, hours of use and the text splitter.
#include "CSysBLL.h"

#include "CSuperLog.h"
#include "Guid.h"
#include "Money.h"

#include <cmath>

namespace {

constexpr int kGuidSuffixMax = 10;

// Today as the usage records write it: yyyy/mm/dd.
QString UsageToday() { return CSysBLL::GetTimeNowShort().replace(u'-', u'/').left(10); }

// "%x-%x-%x-%02x%02x-%02x%02x%02x%02x%02x%02x" of a fresh GUID.
QString InstallationId()
{
    // The first three groups are not padded with zeros, so 0x0a12 is written as a12 and the length
    // of the identifier varies.
    const Guid g = Guid::create();
    QString id = QStringLiteral("%1-%2-%3-")
                     .arg(QString::number(g.data1, 16), QString::number(g.data2, 16), QString::number(g.data3, 16));
    for (size_t i = 0; i < g.data4.size(); ++i) {
        // The dash falls after the second of these bytes, which splits them into a group of four
        // hex digits and a group of the rest.
        if (i == 2)
            id += u'-';
        id += QStringLiteral("%1").arg(g.data4[i], 2, 16, QLatin1Char('0'));
    }
    return id;
}

}  // namespace

int CSysBLL::AddOperateInfo(CppSQLite3DB& statDb, const QString& funNo, bool skip)
{
    return AddOperateInfoByTime(statDb, funNo, QString(), skip);
}

// Keeps one counter per day and function number. The return value is 0 when the call is not
// recorded, for skip, an empty number or "0"; otherwise it is the result of the INSERT or UPDATE.
int CSysBLL::AddOperateInfoByTime(CppSQLite3DB& statDb, const QString& funNo, const QString& day, bool skip)
{
    if (skip || funNo.isEmpty() || funNo == QLatin1String("0"))
        return 0;
    const QString useDate = day.isEmpty() ? UsageToday() : day;
    int times = 0;
    {
        // The inner block ends the read before the same table is written.
        const CppSQLite3Query q = statDb.execQuery(
            QStringLiteral(" SELECT * FROM OperateInfo WHERE UseDate=? AND FunNo=? "), {useDate, funNo});
        if (!q.eof())
            times = q.getIntField(QStringLiteral("UseTimes"));
    }
    // Without a row times stays 0 and the first use is inserted with 1; a stored 4 is updated to
    // 5.
    if (times == 0)
        return statDb.execDML(QStringLiteral(" INSERT INTO OperateInfo(UseDate,FunNo,UseTimes) VALUES(?,?,1)"),
                              {useDate, funNo});
    return statDb.execDML(QStringLiteral(" UPDATE OperateInfo SET UseTimes=? WHERE UseDate=? AND FunNo=? ;"),
                          {times + 1, useDate, funNo});
}

// The day is compared as text, so it must have the yyyy/mm/dd form that UsageToday writes;
// 2024-01-05 would not find 2024/01/05.
CppSQLite3Query CSysBLL::QueryOperateInfo(CppSQLite3DB& statDb, const QString& day)
{
    if (day.isEmpty())
        return statDb.execQuery(QStringLiteral(" SELECT * FROM OperateInfo "));
    return statDb.execQuery(QStringLiteral(" SELECT * FROM OperateInfo WHERE UseDate=? "), {day});
}

void CSysBLL::GetOperateInfoDateList(CppSQLite3DB& statDb, QStringList& days)
{
    days.clear();
    CppSQLite3Query q = statDb.execQuery(QStringLiteral("SELECT DISTINCT UseDate FROM OperateInfo;"));
    for (; !q.eof(); q.nextRow())
        days.append(q.fieldValue(QStringLiteral("UseDate")));
}

// An empty day deletes the records of all days, so a caller must not pass one by accident.
int CSysBLL::ClearOperateInfo(CppSQLite3DB& statDb, const QString& day)
{
    if (day.isEmpty())
        return statDb.execDML(QStringLiteral(" DELETE FROM OperateInfo "));
    return statDb.execDML(QStringLiteral(" DELETE FROM OperateInfo  WHERE UseDate=? "), {day});
}

// Returns the stored identifier, or makes and stores one if there is none yet. The suffix matters
// only in that second case: it is cut to kGuidSuffixMax characters and joined with a dash, and an
// identifier already stored is never extended by it.
void CSysBLL::GetUserGUID(CppSQLite3DB& db, QString& guid, QString suffix)
{
    suffix = suffix.left(kGuidSuffixMax);
    guid.clear();
    {
        const CppSQLite3Query q = db.execQuery(QStringLiteral("SELECT SysGUID  FROM SystemInfo LIMIT 1;"));
        if (!q.eof())
            guid = q.fieldValue(QStringLiteral("SysGUID"));
    }
    if (!guid.isEmpty())
        return;
    guid = InstallationId();
    if (!suffix.isEmpty())
        guid += u'-' + suffix;
    SetUserGUID(db, guid);
}

void CSysBLL::SetUserGUID(CppSQLite3DB& db, const QString& guid)
{
    db.execDML(QStringLiteral("UPDATE  SystemInfo SET SysGUID=? "), {guid});
}

// The addition is done inside the UPDATE, so no earlier read is needed. Each amount is rounded
// before it is added: 0.126 counts as 0.13. A failure is logged and not passed on to the caller.
void CSysBLL::AddUsedHour(CppSQLite3DB& db, double hours)
{
    // A NaN would make the running total NULL.
    if (!std::isfinite(hours))
        return;
    try {
        // Two decimals, as the running total has always been kept.
        db.execDML(QStringLiteral("UPDATE SystemInfo SET TotalHour=TotalHour+?"), {Money::Round(hours, 2)});
    } catch (...) {
        CSuperLog::WriteLog(QStringLiteral("CSysBLL::AddUsedHour() 异常."), LOG_LEVEL_INFO, true);
    }
}

// A missing row, a NULL total and a failed read all give 0.0; only the failure leaves a log entry.
double CSysBLL::GetUsedHour(CppSQLite3DB& db)
{
    try {
        const CppSQLite3Query q = db.execQuery(QStringLiteral("SELECT TotalHour FROM SystemInfo"));
        return q.eof() ? 0.0 : q.getFloatField(0, 0.0);
    } catch (...) {
        CSuperLog::WriteLog(QStringLiteral("CSysBLL::GetUsedHour() 异常."), LOG_LEVEL_INFO, true);
        return 0.0;
    }
}

// Empty parts are kept: "a;;b" split at the semicolon gives three parts, and an empty text gives
// one empty part, so the count is at least 1. What parts held before is replaced.
int CSysBLL::splitString(const QString& text, char separator, QStringList& parts)
{
    parts = text.split(QLatin1Char(separator));
    return int(parts.size());
}
