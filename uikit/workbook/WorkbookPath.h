#pragma once
#include <QString>

// File names of the exports. Workbooks are written as .xlsx: a name chosen
// with .xls becomes .xlsx, a name without either gets .xlsx.
namespace WorkbookPath {

// Drops every "*" and makes the name end in ".xlsx".
[[nodiscard]] QString ForXlsx(QString path);
// Removes every character of `chars` from the text.
[[nodiscard]] QString Without(QString text, QStringView chars);
// Replaces the characters a file name may not hold by "_".
[[nodiscard]] QString SafeTitle(QString title);

}  // namespace WorkbookPath
