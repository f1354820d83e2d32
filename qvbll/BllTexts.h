#pragma once
#include "CSysBLL.h"
#include "CSuperLog.h"
#include "CppSQLite3Exception.h"

#include <QString>
#include <QStringList>

// Small shorthands of the business classes over the system helpers: the safe
// form of a user text, pinyin initials, the clock texts and the plain
// "message into the error text, then the log" failure form.
namespace BllTexts {

// CSysBLL::GetSafeString of a copy.
[[nodiscard]] inline QString Safe(QString text)
{
    CSysBLL::GetSafeString(text);
    return text;
}

[[nodiscard]] inline QString FirstPY(const QString& text)
{
    CSysBLL sys;
    QString in = text;
    QString out;
    sys.GetFirstPY(in, out);
    return out;
}

[[nodiscard]] inline QString NowLong() { return CSysBLL().GetTimeNowLong(); }
[[nodiscard]] inline QString Today() { return CSysBLL().GetTimeNowShort(); }
[[nodiscard]] inline QString StartDate() { return CSysBLL().GetSysStartDate(); }

// The longest search key a list takes; a longer one is cut. SQLite refuses
// LIKE patterns over 50,000 bytes with an exception, and no name, code or
// remark of the books comes near this length.
inline constexpr qsizetype kMaxSearchKeyChars = 200;

// The key cut to kMaxSearchKeyChars, never inside a surrogate pair: its
// start, or for a key the text must end with, its end. A cut key matches
// every row the whole key would (and perhaps a few more).
[[nodiscard]] inline QString SearchKey(const QString& key, bool keepEnd = false)
{
    if (key.size() <= kMaxSearchKeyChars)
        return key;
    qsizetype n = kMaxSearchKeyChars;
    if (keepEnd) {
        if (key[key.size() - n].isLowSurrogate())
            --n;
        return key.right(n);
    }
    if (key[n - 1].isHighSurrogate())
        --n;
    return key.left(n);
}

// LIKE patterns of a (safe) key: contained, ends with.
[[nodiscard]] inline QString Contains(const QString& key)
{
    return QLatin1Char('%') + SearchKey(key) + QLatin1Char('%');
}
[[nodiscard]] inline QString EndsWith(const QString& key) { return QLatin1Char('%') + SearchKey(key, true); }

// The first ORDER BY term of a list filtered by a typed key: the rows whose
// column is the whole key come before the ones that merely hold it (a name
// typed out picks itself, not a longer one that contains it). It takes the
// (safe) key at one plain mark, so it is bound after the marks before it.
[[nodiscard]] inline QString ExactFirst(const QString& column)
{
    return QStringLiteral("CASE WHEN %1=? THEN 0 ELSE 1 END").arg(column);
}

// "(A LIKE ?n OR B LIKE ?n ...)" over the columns when there is a key; an
// empty key's pattern ("%%") would take every value that is there, which
// the plain "(A IS NOT NULL OR ...)" says without a pattern match per row
// (and without the mark, so its parameter is left out).
[[nodiscard]] inline QString AnyContains(const QStringList& columns, int mark, bool byKey)
{
    QStringList tests;
    for (const QString& column : columns)
        tests << (byKey ? QStringLiteral("%1 LIKE ?%2").arg(column).arg(mark) : column + QStringLiteral(" IS NOT NULL"));
    return QLatin1Char('(') + tests.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// The same pattern with the key matched literally: "%", "_" and the escape
// character "\" of the key stand for themselves. For LIKE ... ESCAPE '\'
// (kLikeEscape after each LIKE ?).
inline const QString kLikeEscape = QStringLiteral(" ESCAPE '\\'");
[[nodiscard]] inline QString ContainsLiteral(const QString& key)
{
    QString literal = SearchKey(key);
    literal.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    literal.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    literal.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + literal + QLatin1Char('%');
}

// The wrapper's message into the error text and the log (level 1, flushed).
inline void LogMessage(const CppSQLite3Exception& e, QString& errText)
{
    errText = e.errorMessage();
    CSuperLog::WriteLog(errText, LOG_LEVEL_INFO, true);
}

}  // namespace BllTexts
