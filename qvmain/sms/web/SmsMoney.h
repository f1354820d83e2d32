#pragma once
#include <QString>
#include <QtGlobal>

// Account amounts of the SMS service in whole cents, so the thresholds of
// the sending window compare exactly.
namespace SmsMoney {

// A message costs 8 cents; below this the recharge link is highlighted.
inline constexpr qint64 kLowCents = 8;
// Below this a send is refused.
inline constexpr qint64 kSendCents = 10;

// A decimal text ("1.50", "-0.3", "2") in cents, rounded half away from
// zero; false (cents untouched) for a text that is no number.
bool ParseCents(const QString& text, qint64& cents);
// "%.2f元".
[[nodiscard]] QString Yuan(qint64 cents);

}  // namespace SmsMoney
