#pragma once
#include "PrintBinding.h"

#include <QString>

// How a stored value prints: text as it stands, numbers with the format of
// their kind (money with "%.04f" when moneyAsFour), an unknown kind empty.
[[nodiscard]] QString PrintValueText(const PrintValueRow& row, const PrintNumberFormats& formats, bool moneyAsFour);

// printf with one double, for the format texts of the settings.
[[nodiscard]] QString FormatPrintNumber(const QString& format, double value);
