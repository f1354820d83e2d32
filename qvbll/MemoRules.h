#pragma once
#include "CAcctiveNoteInfo.h"
#include "QvbllExport.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class CppSQLite3Query;

// What the memo pages share about a note besides storing it: the value
// lists offered for the reminder, the texts a note is shown with, and the
// small conversions between the pickers and the stored record. No widgets.
namespace MemoRules {

// One entry of a picker list: the text shown and the value stored.
struct Choice {
    int value;
    QString text;
};

// Minutes before the note's time (column Aheadtime), in list order.
[[nodiscard]] QVBLL_API const QList<Choice>& AheadTimes();
// Repetition (column Frequency), in list order.
[[nodiscard]] QVBLL_API const QList<Choice>& Frequencies();
inline constexpr int kNewAheadTime = 5;
inline constexpr int kNewFrequency = CAcctiveNoteInfo::Once;

// The text of the entry with that value; empty when none has it.
[[nodiscard]] QVBLL_API QString TextOf(const QList<Choice>& list, int value);
// The value of the entry with that text; none when no entry shows it.
[[nodiscard]] QVBLL_API std::optional<int> ValueOf(const QList<Choice>& list, const QString& text);

inline const QString kExpiredText = QStringLiteral("已过期");
inline const QString kNoReminderText = QStringLiteral("不提醒");

// 1 Sunday, 2 Monday ... 7 Saturday.
[[nodiscard]] QVBLL_API int WeekDayOf(const QDate& date);
// The moment the reminder fires, as "8:00": the note's time less its
// ahead minutes, the hour without a leading zero.
[[nodiscard]] QVBLL_API QString ReminderTimeText(const CAcctiveNoteInfo& note);
// What the reminder column of a list shows: "已过期" for an expired note,
// the reminder time for one that reminds, else "不提醒".
[[nodiscard]] QVBLL_API QString ReminderStateText(const CAcctiveNoteInfo& note);
[[nodiscard]] inline bool IsExpired(const CAcctiveNoteInfo& note) { return note.m_nIsLost == 1; }
// Whether the list offers the cancel / restore button for the note.
[[nodiscard]] inline bool OffersCancel(const CAcctiveNoteInfo& note)
{
    return !IsExpired(note) && note.m_nIsActive == 1;
}
// Cancelling toggles: 0 becomes 1, anything else 0.
[[nodiscard]] constexpr int ToggledCancel(int isCancel) { return isCancel == 0 ? 1 : 0; }

// The minute picker steps by 5: a minute between steps goes up to the next
// one, and past the last step (55) it stays at 55.
inline constexpr int kMinuteStep = 5;
[[nodiscard]] QVBLL_API int PickerMinute(int minute);
// The stored time "yyyy-mm-dd hh:mm" of a date text and the two pickers.
[[nodiscard]] QVBLL_API QString NoteTime(const QString& date, int hour, int minute);

// The record of a row of ActiveNotes (a query of the memo operations).
[[nodiscard]] QVBLL_API CAcctiveNoteInfo NoteFromRow(const CppSQLite3Query& row);

}  // namespace MemoRules
