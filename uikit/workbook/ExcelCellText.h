#pragma once
#include "WorkbookSheet.h"

#include <QString>

// A cell read the way the import pages read workbooks: as text (cut to
// maxLength characters when that is above 0) or as a number formatted
// "%0.8lf". An empty cell reads as an empty text, or as zero with eight
// decimals; a value that cannot be converted reads as the empty text.
[[nodiscard]] QString GetExcelCellText(const WorkbookSheet& sheet, int row, int col, int maxLength, bool asText);
// The same with a maximum length of 50.
[[nodiscard]] QString GetExcelCellText(const WorkbookSheet& sheet, int row, int col, bool asText);
