#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// The lines of a bill as the bill pages hand them to a save: one row of
// texts per line. A row shorter than the columns below reads the missing
// ones as empty texts.
using BillLines = std::vector<QStringList>;

namespace BillLine {
inline constexpr int kProductCode = 0;  // as entered; finds the product
inline constexpr int kProductName = 1;
inline constexpr int kUnitName = 2;     // as entered; for a new product
inline constexpr int kPrice = 3;
inline constexpr int kCount = 4;
inline constexpr int kAmount = 5;
inline constexpr int kRemark = 6;
inline constexpr int kColumns = 8;      // the last column is not read

[[nodiscard]] inline QString Text(const QStringList& row, int column)
{
    return column < row.size() ? row.at(column) : QString();
}
}  // namespace BillLine
