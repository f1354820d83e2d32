#pragma once
#include <QByteArray>
#include <QString>

// The numbers of a written workbook as a person reads them. The writer
// prints each number with sixteen digits, so 98.4 (which no double holds
// exactly) is stored as 98.40000000000001; here every number cell of the
// sheets is rewritten in the shortest text that reads back as the same
// double ("98.4"). Text, formula and boolean cells stay as they are.
namespace XlsxNumberText {

// The sheet XML with its number cells' values shortened.
[[nodiscard]] QByteArray Shortened(const QByteArray& sheetXml);

// Rewrites the sheets of the .xlsx file `from` into `to`; every other part
// is copied as it is. False when either file could not be read or written.
bool ShortenFile(const QString& from, const QString& to);

}  // namespace XlsxNumberText
