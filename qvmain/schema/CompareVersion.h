#pragma once
#include <QString>

// Compares two dotted versions ("%d.%d.%d.%d", a fifth part is ignored) by
// their four numbers: -1 when a is older, 1 when newer, 0 when equal, and
// -99 when either text is shorter than seven characters (no version).
[[nodiscard]] int CompareVersion(const QString& a, const QString& b);

// The leading decimal number of a text, as the C runtime's atoi reads it:
// blanks skipped, an optional sign, then digits; 0 when there are none.
[[nodiscard]] long long LeadingNumber(QStringView text);
