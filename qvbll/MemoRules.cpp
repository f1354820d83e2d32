/*
 * Converts between stored note fields and what the memo pages show. The two lists pair values with
 * texts, and TextOf and ValueOf search such a list in either direction. The reminder texts are
 * worked out from a note's time, ahead minutes and state flags, while NoteTime and NoteFromRow
 * produce the stored time text and the in-memory record.
 */
#include "MemoRules.h"

#include "CSysBLL.h"
#include "CppSQLite3Query.h"

namespace MemoRules {

const QList<Choice>& AheadTimes()
{
    static const QList<Choice> list = {
        {0, QStringLiteral("零分钟")},  {5, QStringLiteral("五分钟")},   {10, QStringLiteral("十分钟")},
        {15, QStringLiteral("十五分钟")}, {30, QStringLiteral("半小时")},  {60, QStringLiteral("一小时")},
        {120, QStringLiteral("二小时")},  {180, QStringLiteral("三小时")}, {300, QStringLiteral("五小时")},
    };
    return list;
}

const QList<Choice>& Frequencies()
{
    static const QList<Choice> list = {
        {CAcctiveNoteInfo::Once, QStringLiteral("只提醒一次")},
        {CAcctiveNoteInfo::Daily, QStringLiteral("每天提醒一次")},
        {CAcctiveNoteInfo::Weekly, QStringLiteral("每周提醒一次")},
        {CAcctiveNoteInfo::Monthly, QStringLiteral("每月提醒一次")},
    };
    return list;
}

QString TextOf(const QList<Choice>& list, int value)
{
    for (const Choice& c : list) {
        if (c.value == value)
            return c.text;
    }
    return {};
}

// An optional rather than a plain number, because 0 is a real value in the ahead-time list.
std::optional<int> ValueOf(const QList<Choice>& list, const QString& text)
{
    for (const Choice& c : list) {
        if (c.text == text)
            return c.value;
    }
    return std::nullopt;
}

// Qt counts Monday as 1 and Sunday as 7, so Sunday gives 7 % 7 + 1 = 1 and Saturday 6 % 7 + 1 = 7.
int WeekDayOf(const QDate& date) { return date.dayOfWeek() % 7 + 1; }

QString ReminderTimeText(const CAcctiveNoteInfo& note)
{
    // Subtracting from the full date and time lets the result cross midnight: 00:03 less 5 minutes
    // shows as 23:58.
    const QDateTime at = CSysBLL::CString2LongCTime(note.m_strNoteTime).addSecs(-qint64{note.m_nAheadTime} * 60);
    return QStringLiteral("%1:%2").arg(at.time().hour()).arg(at.time().minute(), 2, 10, QLatin1Char('0'));
}

QString ReminderStateText(const CAcctiveNoteInfo& note)
{
    // Expiry is tested first, so an expired note whose active flag is still 1 shows as expired.
    if (IsExpired(note))
        return kExpiredText;
    if (note.m_nIsActive == 1)
        return ReminderTimeText(note);
    return kNoReminderText;
}

int PickerMinute(int minute)
{
    constexpr int kLastStep = 60 - kMinuteStep;
    // 12 goes up to 15 and 55 stays; 56 to 59 reach 60, which the return turns into 55.
    if (minute % kMinuteStep != 0)
        minute += kMinuteStep - minute % kMinuteStep;
    return minute > 59 ? kLastStep : minute;
}

QString NoteTime(const QString& date, int hour, int minute)
{
    // Both parts are padded to two digits: hour 8 and minute 5 give "08:05".
    return QStringLiteral("%1 %2:%3").arg(date).arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

CAcctiveNoteInfo NoteFromRow(const CppSQLite3Query& row)
{
    CAcctiveNoteInfo note;
    note.m_nNoteID = row.getIntField(QStringLiteral("ActiveNoteID"), -1);
    note.m_strNoteTime = row.fieldValue(QStringLiteral("ActiveNoteTime"));
    note.m_strContent = row.fieldValue(QStringLiteral("ActiveContent"));
    note.m_nNoteType = row.getIntField(QStringLiteral("ActiveNoteType"));
    note.m_nIsActive = row.getIntField(QStringLiteral("IsActive"));
    note.m_nIsLost = row.getIntField(QStringLiteral("IsLost"));
    note.m_nIsCancel = row.getIntField(QStringLiteral("IsCancel"));
    note.m_nWeekDay = row.getIntField(QStringLiteral("WeekDay"));
    note.m_nAheadTime = row.getIntField(QStringLiteral("Aheadtime"));
    note.m_nFrequency = row.getIntField(QStringLiteral("Frequency"));
    note.m_nIsRead = row.getIntField(QStringLiteral("IsRead"));
    note.m_strUserName = row.fieldValue(QStringLiteral("UserName"));
    return note;
}

}  // namespace MemoRules
