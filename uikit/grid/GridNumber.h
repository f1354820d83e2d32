#pragma once
#include "GridCellType.h"

#include <QString>
#include <optional>

// Numbers of the number, currency and percent cells: what a cell holds is
// the plain value with the type's decimals ("1234.50"); what it shows adds
// the separators, the sign or the display format ("￥1,234.50").
namespace GridNumber {

// The value of a typed or stored text: blanks, thousands separators and
// currency signs are dropped; nothing for an empty or non-numeric text.
[[nodiscard]] std::optional<double> Parse(const QString& text, const GridCellType& type);

// The text a numeric cell stores for a value: rounded once (half away from
// zero) to the type's decimals, without separators.
[[nodiscard]] QString Stored(double value, const GridCellType& type);
// The stored form of a text given to the cell; empty when it holds no number.
[[nodiscard]] QString Normalize(const QString& text, const GridCellType& type);

// What the cell shows for its stored text.
[[nodiscard]] QString Display(const QString& stored, const GridCellType& type);

// Fixed-point text with the decimals and an optional thousands separator.
[[nodiscard]] QString Fixed(double value, int decimals, QChar separator = QChar());

}  // namespace GridNumber
