#pragma once
#include <QString>
#include <QStringList>

// Everything a sheet of an .xlsx says about its cells, one line each, to
// hold two exports against each other: "col 1-1 width 8.43", "merge A1:B1",
// "A1 text 行号", "C2 number 12.5 0.00" (value as stored, number format).
// Shared and inline strings read the same. Empty when the file is no
// workbook.
[[nodiscard]] QStringList XlsxCells(const QString& path);
