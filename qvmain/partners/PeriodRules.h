#pragma once
#include <QDate>

// The date rules of the report and ledger pickers: a date before 1970 is
// taken as today, one in a year before 2000 as 1999-12-31, and the period
// is kept in order by moving the changed date back to the other end.
namespace PeriodRules {
// The start picker changed.
void StartChanged(QDate& begin, const QDate& end, const QDate& today);
// The end picker changed.
void EndChanged(const QDate& begin, QDate& end, const QDate& today);
// The start of the current month.
[[nodiscard]] QDate MonthStart(const QDate& today);
}  // namespace PeriodRules
