#pragma once
#include "Money.h"

#include <QString>

// A bill's discount rate is a percentage on screen, in prints and in
// exports (87.5 for 87.5 %) and a fraction in the bill's row (0.875). Every
// conversion goes through here, so a bill, its edit, its print and its
// export cannot round it differently.
namespace DiscountRate {

// The stored fraction of a percentage typed on the bill.
[[nodiscard]] inline double FromPercent(double percent) { return percent * 0.01; }
[[nodiscard]] inline double FromPercentText(const QString& text) { return FromPercent(Money::FromText(text)); }

// The fraction a due amount is worked out with from the rate as typed:
// rounded to four places; an empty rate is 0.
[[nodiscard]] inline double FractionForDue(const QString& percentText)
{
    return Money::Round(Money::FromText(percentText) * 0.01, 4);
}

// The percentage of a stored fraction, two places, half away from zero:
// "87.50", as the bill's rate field and the prints show it.
[[nodiscard]] inline QString PercentText(double fraction)
{
    return QString::number(Money::Round(fraction * 100.0, 2), 'f', 2);
}

// The rate of a bill whose lines total `total` and which is due `due`; a
// bill without lines keeps the whole price.
[[nodiscard]] inline double OfAmounts(double due, double total)
{
    return Money::IsZero(total) ? 1.0 : due / total;
}

// The SQL that reads a stored rate column as the percentage the lists and
// exports show.
[[nodiscard]] inline QString PercentSql(const QString& column) { return column + QStringLiteral("*100.0"); }

}  // namespace DiscountRate
