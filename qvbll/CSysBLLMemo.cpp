// Memo notes of table ActiveNotes: lists by day and month, saving, the
// reminders that are due, and what happens to a shown reminder (a repeating
// one moves on to its next time).
#include "BllFailure.h"
#include "BllList.h"
#include "CSuperLog.h"
#include "CSysBLL.h"
#include "MemoClock.h"
#include "MemoRules.h"
#include "ScopedTransaction.h"

namespace {

// Keeps a user's notes in ActiveNotes and decides which of them are due. GetActiveNotes picks the
// unread, uncancelled notes up to the end of today and, in its list form, those whose lead time
// has come. The Ignore and Read methods end such notes, one by one through HandleShown or all at
// once through HandleAllDue, which takes the ids from that list. Ending a repeating note also
// inserts a fresh row for its next time through SaveActiveNote. Times are compared in SQL as
// "yyyy-MM-dd HH:mm" texts, so stored times must keep that zero-padded form.
constexpr qint64 kDaySeconds = 86400;
constexpr qint64 kWeekSeconds = 604800;

// How the user dealt with a reminder. The stored result differs only for a one-time note: Ignored
// sets IsCancel, Read sets IsRead. A repeating note is closed the same way for both.
enum class Shown { Ignored, Read };

// Notes are considered up to the end of the day of now: the text of the
// next midnight, compared with ActiveNoteTime as text.
QString EndOfDay(CSysBLL& bll, const QDateTime& now)
{
    // Only the date part counts, as CString2CTime drops the time. A now of 2024-03-15 14:20 gives
    // midnight of the 15th, and a day later the text "2024-03-16 00:00"; a note at "2024-03-15
    // 23:59" sorts below it, one at "2024-03-16 00:00" does not.
    const QDateTime midnight = bll.CString2CTime(now.toString(QStringLiteral("yyyy-MM-dd 00:00:001")));
    return bll.LongCTime2CString(midnight.addSecs(kDaySeconds));
}

// The record of the next reminder of a repeating note; false for a
// frequency that names no step.
bool NextReminder(CSysBLL& bll, const CppSQLite3Query& row, CAcctiveNoteInfo& next)
{
    // The step starts from the note's own time, not from now, so the hour is kept and a late
    // answer does not shift the series. A daily note answered three days late gets a next time
    // that is itself still in the past.
    const QDateTime at = bll.CString2LongCTime(row.fieldValue(QStringLiteral("ActiveNoteTime")));
    qint64 step = 0;
    switch (next.m_nFrequency) {
    case CAcctiveNoteInfo::Daily:
        step = kDaySeconds;
        break;
    case CAcctiveNoteInfo::Weekly:
        step = kWeekSeconds;
        break;
    case CAcctiveNoteInfo::Monthly:
        // A month is as long as the month the reminder stands in: from 15 January 08:00, 31 days
        // lead to 15 February 08:00.
        step = qint64{bll.GetMonthDays(at)} * kDaySeconds;
        break;
    default:
        return false;
    }
    const QDateTime nextAt = at.addSecs(step);
    next.m_strNoteTime = bll.LongCTime2CString(nextAt);
    // Taken from the new date, since a daily or monthly step lands on another weekday.
    next.m_nWeekDay = MemoRules::WeekDayOf(nextAt.date());
    return true;
}

// Ends one reminder and returns the number of rows changed, 0 when the note is not there, or -1 on
// failure. A note with an unknown frequency also gives -1 and is left as it was.
int HandleShown(CSysBLL& bll, CppSQLite3DB& db, int id, Shown how)
{
    const QString method = how == Shown::Ignored ? QStringLiteral("IgnoreActiveNoteByID")
                                                 : QStringLiteral("ReadActiveNoteByID");
    const QString doneSql = QStringLiteral("update ActiveNotes set IsLost = 1,IsRead = 1 where ActiveNoteID = ?;");
    try {
        CppSQLite3Query row = bll.GetActiveNoteByID(db, id);
        if (row.eof())
            return 0;
        CAcctiveNoteInfo next;
        // With id 0 SaveActiveNote finds no stored note and inserts a new row, so the answered
        // note stays in the table as history. The fields not copied here keep the defaults of
        // CAcctiveNoteInfo.
        next.m_nNoteID = 0;
        next.m_nAheadTime = row.getIntField(QStringLiteral("Aheadtime"));
        next.m_nNoteType = row.getIntField(QStringLiteral("ActiveNoteType"));
        next.m_nFrequency = row.getIntField(QStringLiteral("Frequency"));
        next.m_nIsActive = row.getIntField(QStringLiteral("IsActive"));
        next.m_strContent = row.fieldValue(QStringLiteral("ActiveContent"));
        next.m_strUserName = row.fieldValue(QStringLiteral("UserName"));

        if (next.m_nFrequency == CAcctiveNoteInfo::Once) {
            row.finalize();
            return db.execDML(how == Shown::Ignored
                                  ? QStringLiteral("update ActiveNotes set IsLost = 1,IsCancel=1 where ActiveNoteID = ?;")
                                  : doneSql,
                              {id});
        }
        // Needs next.m_nFrequency filled in and the row still open, as it reads ActiveNoteTime
        // from it; finalize() must therefore come after this call.
        if (!NextReminder(bll, row, next))
            return -1;
        // The select is closed before the transaction, so no read statement stays open across the
        // writes.
        row.finalize();

        // The next reminder and the end of this one belong together: never
        // one without the other.
        ScopedTransaction unit(db);
        // Not passed on: SaveActiveNote has already logged the text when it returns -1. That
        // return leaves before commit(), so the old note is not marked as done.
        QString errText;
        if (bll.SaveActiveNote(db, next, errText) < 0)
            return -1;
        const int changed = db.execDML(doneSql, {id});
        unit.commit();
        return changed;
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(method, e);
        return -1;
    }
}

// Answers each due note in turn. The result is that of the last note handled, 0 when none was due
// or the list could not be read, and negative as soon as one fails.
int HandleAllDue(CSysBLL& bll, CppSQLite3DB& db, const QDateTime& now, const QString& user, Shown how)
{
    try {
        QStringList entries;
        // The list is complete before the first write, so the repeats inserted in the loop are not
        // picked up in the same run, even if they are already due.
        if (bll.GetActiveNotes(db, user, now, entries) == 0)
            return 0;
        int result = 0;
        for (const QString& entry : entries) {
            // An entry reads id~content~time, so the part before the first "~" is the id.
            const int id = entry.section(QLatin1Char('~'), 0, 0).toInt();
            result = how == Shown::Ignored ? bll.IgnoreActiveNoteByID(db, id) : bll.ReadActiveNoteByID(db, id);
            if (result < 0) {
                CSuperLog::WriteLog(how == Shown::Ignored
                                        ? QStringLiteral("IgnoreAllActiveNote Err:ID%1,忽略备忘失败！").arg(id)
                                        : QStringLiteral("ReadAllActiveNote Err:ID%1,已读备忘失败！").arg(id),
                                    LOG_LEVEL_INFO, true);
                // Notes handled before the failing one stay handled, as each has its own statement
                // or transaction; the rest are not touched.
                return result;
            }
        }
        return result;
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("IgnoreAllActiveNote"), e);
        return -1;
    }
}

// Selects the notes whose time and the given date agree once both are cut to the format: with
// "%Y-%m", 2024-03-02 and 2024-03-15 both become "2024-03". The date must be a full one even for a
// month, as strftime gives NULL for "2024-03" and no row would match. The format goes into the SQL
// text itself, so pass fixed literals only; date and user are bound.
CppSQLite3Query NotesOfPeriod(CppSQLite3DB& db, const QString& format, const QString& date, const QString& user,
                              long& count, const QString& method)
{
    try {
        return BllList::Counted(db,
                                QStringLiteral("select *from ActiveNotes where strftime('%1', [ActiveNoteTime]) = "
                                               "strftime('%1',?) and UserName = ? order by ActiveNoteTime")
                                    .arg(format),
                                {date, user}, count);
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(method, e);
        return {};
    }
}

}  // namespace

CppSQLite3Query CSysBLL::GetActiveNotesByDate(CppSQLite3DB& db, const QString& date, const QString& user, long& count)
{
    return NotesOfPeriod(db, QStringLiteral("%Y-%m-%d"), date, user, count, QStringLiteral("GetActiveNotesByDate"));
}

CppSQLite3Query CSysBLL::GetCurMonthActiveNotes(CppSQLite3DB& db, const QString& date, const QString& user, long& count)
{
    return NotesOfPeriod(db, QStringLiteral("%Y-%m"), date, user, count, QStringLiteral("GetCurMonthActiveNotes"));
}

CppSQLite3Query CSysBLL::GetActiveNoteByID(CppSQLite3DB& db, int id)
{
    try {
        return db.execQuery(QStringLiteral("select * from ActiveNotes where ActiveNoteID = ?;"), {id});
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("GetActiveNoteByID"), e);
        return {};
    }
}

// Inserts the note when its id is not stored, else overwrites the stored one. Returns the rows
// changed, or -1 with errText set; errText is not cleared on success.
int CSysBLL::SaveActiveNote(CppSQLite3DB& db, CAcctiveNoteInfo note, QString& errText)
{
    // Among other marks this turns "~" into "*", which keeps the "~" separated entries of
    // GetActiveNotes readable.
    GetSafeString(note.m_strContent);
    GetSafeString(note.m_strUserName);
    const QString created = LongCTime2CString(MemoClock::Now());
    try {
        if (db.execScalar(QStringLiteral("select count(*) from ActiveNotes where ActiveNoteID =?"), {note.m_nNoteID}) ==
            0) {
            return db.execDML(QStringLiteral("insert into ActiveNotes(ActiveNoteTime,ActiveContent,ActiveNoteType,"
                                             "IsActive,IsLost,IsCancel,WeekDay,Aheadtime,Frequency,IsRead,UserName,"
                                             "CreateDate) values(?,?,?,?,?,?,?,?,?,?,?,?)"),
                              {note.m_strNoteTime, note.m_strContent, note.m_nNoteType, note.m_nIsActive,
                               note.m_nIsLost, note.m_nIsCancel, note.m_nWeekDay, note.m_nAheadTime,
                               note.m_nFrequency, note.m_nIsRead, note.m_strUserName, created});
        }
        // Saving a stored note re-arms its reminder.
        return db.execDML(QStringLiteral("update ActiveNotes set ActiveNoteTime=?,ActiveContent=?,ActiveNoteType=?,"
                                         "IsActive=?,WeekDay=?,Aheadtime=?,Frequency=?,UserName=?,IsLost=0,"
                                         "IsCancel=0,IsRead=0,CreateDate=? where ActiveNoteID=?"),
                          {note.m_strNoteTime, note.m_strContent, note.m_nNoteType, note.m_nIsActive, note.m_nWeekDay,
                           note.m_nAheadTime, note.m_nFrequency, note.m_strUserName, created, note.m_nNoteID});
    } catch (const CppSQLite3Exception& e) {
        errText = QStringLiteral("SaveActiveNote Err:%1").arg(e.errorMessage());
        CSuperLog::WriteLog(errText, LOG_LEVEL_INFO, true);
        return -1;
    }
}

// Unlike SaveActiveNote, this leaves the read, lost and cancel flags alone, so editing a note
// already read does not make it remind again.
int CSysBLL::UpdateActiveNote(CppSQLite3DB& db, int id, const QString& time, QString content, int kind, QString user)
{
    GetSafeString(content);
    GetSafeString(user);
    try {
        return db.execDML(QStringLiteral("update ActiveNotes set ActiveNoteTime=?,ActiveContent=?,ActiveNoteType=?,"
                                         "UserName=? where ActiveNoteID=?"),
                          {time, content, kind, user, id});
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("UpdateActiveNote"), e);
        return -1;
    }
}

int CSysBLL::DeleteActiveNote(CppSQLite3DB& db, int id)
{
    try {
        return db.execDML(QStringLiteral("delete from ActiveNotes where ActiveNoteID = ?;"), {id});
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("DeleteActiveNote"), e);
        return -1;
    }
}

// Flips the cancel mark: 0 becomes 1, any other value becomes 0. A missing note gives -1, not 0.
int CSysBLL::UpdateIsCancelActiveNote(CppSQLite3DB& db, int id)
{
    try {
        CppSQLite3Query q = db.execQuery(QStringLiteral("select IsCancel from ActiveNotes where ActiveNoteID = ?"), {id});
        if (q.eof())
            return -1;
        const int cancel = q.getIntField(0) == 0 ? 1 : 0;
        q.finalize();
        return db.execDML(QStringLiteral("update  ActiveNotes set [IsCancel] =? where ActiveNoteID = ?;"), {cancel, id});
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("UpdateIsCancelActiveNote"), e);
        return -1;
    }
}

// Fills entries with the notes due at now and returns their number. Unread notes of earlier days
// are included, as the query has no lower bound.
int CSysBLL::GetActiveNotes(CppSQLite3DB& db, const QString& user, const QDateTime& now, QStringList& entries)
{
    entries.clear();
    try {
        CppSQLite3Query q = db.execQuery(
            QStringLiteral("select * from ActiveNotes where UserName = ? AND [ActiveNoteTime] < ? AND IsActive=1 "
                           "AND IsRead=0 AND IsCancel=0 order by ActiveNoteTime"),
            {user, EndOfDay(*this, now)});
        const QString checkTime = LongCTime2CString(now);
        for (; !q.eof(); q.nextRow()) {
            // Aheadtime is in minutes: a note at 09:00 with 30 is due from 08:30 on.
            const QDateTime due = CString2LongCTime(q.fieldValue(QStringLiteral("ActiveNoteTime")))
                                      .addSecs(-60 * qint64{q.getIntField(QStringLiteral("Aheadtime"))});
            if (now >= due)
                entries.append(q.fieldValue(QStringLiteral("ActiveNoteID")) + QLatin1Char('~') +
                               q.fieldValue(QStringLiteral("ActiveContent")) + QLatin1Char('~') + checkTime);
        }
        return static_cast<int>(entries.size());
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("CSysBLL::GetActiveNotes"), e, QStringLiteral(" Error:%s"));
        // Drops entries gathered before the failure, so the list agrees with the returned 0.
        entries.clear();
        return 0;
    }
}

// The wider form: it also gives notes with IsActive other than 1 and those of today whose lead
// time has not come yet.
CppSQLite3Query CSysBLL::GetActiveNotes(CppSQLite3DB& db, const QString& user, const QDateTime& now)
{
    try {
        return db.execQuery(QStringLiteral("select * from ActiveNotes where UserName = ? AND [ActiveNoteTime] < ? "
                                           "AND IsRead=0 AND IsCancel=0 order by ActiveNoteTime"),
                            {user, EndOfDay(*this, now)});
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("CSysBLL::GetActiveNotes"), e, QStringLiteral(" Error:%s"));
        return {};
    }
}

int CSysBLL::IgnoreActiveNoteByID(CppSQLite3DB& db, int id) { return HandleShown(*this, db, id, Shown::Ignored); }

int CSysBLL::ReadActiveNoteByID(CppSQLite3DB& db, int id) { return HandleShown(*this, db, id, Shown::Read); }

int CSysBLL::IgnoreAllActiveNote(CppSQLite3DB& db, const QDateTime& now, const QString& user)
{
    return HandleAllDue(*this, db, now, user, Shown::Ignored);
}

int CSysBLL::ReadAllActiveNote(CppSQLite3DB& db, const QDateTime& now, const QString& user)
{
    return HandleAllDue(*this, db, now, user, Shown::Read);
}
