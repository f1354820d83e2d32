#pragma once
// Shorthands of the CNetDataBLL*.cpp files; internal to the library.
#include "BllTexts.h"
#include "CppSQLite3DB.h"

#include <QString>
#include <QStringList>

namespace NetSql {

using BllTexts::Safe;

// The safe text at a position of a marketplace array (empty when short).
[[nodiscard]] inline QString At(const QStringList& texts, int index)
{
    return index < texts.size() ? Safe(texts.at(index)) : QString();
}

// INSERT INTO table("c1","c2",...) VALUES(?,?,...) plus extra columns with
// fixed values; column names are quoted (the marketplace's "desc").
[[nodiscard]] inline QString InsertSql(const QString& table, const QStringList& columns,
                                       const QString& extraColumns = {}, const QString& extraValues = {})
{
    QStringList quoted;
    QStringList marks;
    for (const QString& c : columns) {
        quoted << QLatin1Char('"') + c + QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    if (!extraColumns.isEmpty()) {
        quoted << extraColumns;
        marks << extraValues;
    }
    return QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
        .arg(table, quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

// The texts at the given positions, in that order, made safe.
[[nodiscard]] inline SqlParams Values(const QStringList& texts, const std::vector<int>& positions)
{
    SqlParams params;
    params.reserve(positions.size());
    for (int p : positions)
        params.push_back(At(texts, p));
    return params;
}

[[nodiscard]] inline SqlParams FirstValues(const QStringList& texts, int n)
{
    SqlParams params;
    params.reserve(std::size_t(n) + 1);  // room for a value the caller adds
    for (int i = 0; i < n; ++i)
        params.push_back(At(texts, i));
    return params;
}

inline void Log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

}  // namespace NetSql
