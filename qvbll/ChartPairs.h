#pragma once
#include <QString>

#include <utility>
#include <vector>

// The chart tables the report pages draw: one entry per bar, the label
// "[name]" and the value as "%.08lf", for the first entries of an ordered
// result (no remainder entry).
namespace ChartPairs {

using Entry = std::pair<QString, QString>;
using Table = std::vector<Entry>;

// Names longer than six characters are cut to six and "...", so the bars
// keep room for their labels.
[[nodiscard]] inline QString ShortName(const QString& name)
{
    return name.size() > 6 ? name.left(6) + QStringLiteral("...") : name;
}

[[nodiscard]] inline Entry Make(const QString& label, double value)
{
    return {QStringLiteral("[%1]").arg(label), QString::number(value, 'f', 8)};
}

}  // namespace ChartPairs
