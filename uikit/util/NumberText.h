#pragma once
#include <QString>

// Money and quantity texts of the pages. Decimal counts come from the
// system settings through the callers.

// Removes every ",", "$" and "￥" (U+FFE5).
void StripCurrencySign(QString& text);
// Strips the text as StripCurrencySign does and reads the number from what
// is left (0 for the empty text). Always returns 1.
int ParseMoney(QString& text, double& value);
// The value with that many decimals ("%0.<n>lf"; a negative count is 0).
[[nodiscard]] QString FormatDecimal(double value, int decimals);
// The leading decimal number of the text, after blanks and an optional sign;
// 0 when there is none. Independent of the locale.
[[nodiscard]] double StringToDouble(const QString& text);
