#pragma once
#include "ExportUi.h"

#include <QString>
#include <QStringList>

class CppSQLite3Query;

// Exports of the list and report pages to .xlsx workbooks. Both ask for the
// file (suggesting a name made of the title), write it, show it and report
// through the message box. Results: 1 exported and shown, 0 exported but not
// shown, -1 cancelled, nothing to export or not written.

// A query's rows: titles and fields are comma-separated lists; formats has
// one item per field, "-1" for a text column (kept as text, as a leading
// apostrophe keeps it in Excel) or the decimals of a number column.
int ExportGridToExcel(const QString& title, CppSQLite3Query query, const QString& titles, const QString& fields,
                      const QString& formats, ExportUi& ui = StandardExportUi());

// Text rows, each row's fields separated by "|", under comma-separated
// titles. A field that starts with an apostrophe stays text; a field that
// is a plain number is written as a number, like Excel takes typed values.
int ExportQueryToExcel(const QString& title, const QString& titles, const QStringList& rows,
                       ExportUi& ui = StandardExportUi());

namespace ExcelExport {

// The name an export suggests for a title ("%s.xlsx", colons and blanks
// removed) and with the time ("%s_%s.xlsx", "-", ":" and blanks removed).
[[nodiscard]] QString SuggestedName(const QString& title);
[[nodiscard]] QString SuggestedTimedName(const QString& title, const QString& timeNowLong);
// The export's file filter.
[[nodiscard]] QString Filter();

}  // namespace ExcelExport
