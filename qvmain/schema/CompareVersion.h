#pragma once
#include <QString>

// Compares two dotted versions ("%d.%d.%d.%d", a fifth part is ignored) by
// their four numbers: -1 when a is older, 1 when newer, 0 when equal, and
// -99 when either text is shorter than seven characters (no version).
[[nodiscard]] int CompareVersion(const QString& a, const QString& b);

// true when the stored version a is newer than b, compared the way the
// start-up decides on the upgrade scripts: ".0" appended to each, so a
// three-part "3.1.0" still takes part.
[[nodiscard]] bool IsNewerVersion(const QString& a, const QString& b);

// true when newest is an update to offer over current: strictly newer by
// CompareVersion. A text too short to compare (-99) is no version, so it is
// never offered; the main program's update check and the updater both ask
// this one question, so they cannot disagree on an answer.
[[nodiscard]] bool IsUpdateOffered(const QString& current, const QString& newest);

// The leading decimal number of a text, as the C runtime's atoi reads it:
// blanks skipped, an optional sign, then digits; 0 when there are none.
[[nodiscard]] long long LeadingNumber(QStringView text);
