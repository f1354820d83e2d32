#pragma once
#include <QChar>
#include <QString>

// Checks of what the operator typed. Only ASCII letters, digits and the
// signs named count; every other character fails a check.

// An optional leading "-", then digits with at most one "." (so "-", "."
// and "1." pass); false for the empty text.
[[nodiscard]] bool IsNumeric(const QString& text);
// The same rule under the name the bill pages use.
[[nodiscard]] inline bool IsDecimalNumber(const QString& text)
{
    return IsNumeric(text);
}
// More than 4 characters, all digits.
[[nodiscard]] bool IsNumberString(const QString& text);
// Exactly 11 digits beginning with "1".
[[nodiscard]] bool IsMobilePhone(const QString& text);
// More than 4 characters starting with a letter or digit, only e-mail
// characters, exactly one "@", one to three "." after it, no "." at the
// end, neither "@." nor ".@".
[[nodiscard]] bool IsValidEmail(const QString& text);
// ASCII letter or digit, "-", ".", "@" or "_".
[[nodiscard]] bool IsEmailChar(QChar c);
[[nodiscard]] bool IsDigitChar(QChar c);
