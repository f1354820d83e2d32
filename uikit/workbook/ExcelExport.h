#pragma once
#include "ExportUi.h"
#include "QueryExportRows.h"

#include <QString>
#include <QStringList>

class CppSQLite3Query;
class QWidget;

// Exports of the list and report pages to .xlsx workbooks. Both ask for the
// file (suggesting a name made of the title), write it, show it and report
// through the message box. Results: 1 exported and shown, 0 exported but not
// shown, -1 cancelled, nothing to export or not written.

// A query's rows (see QueryExportRows for titles, fields and formats). The
// pages' form: the query is run by open on a worker with a connection of
// its own to dbPath and its rows written as they are read, under the
// progress window; 取消 leaves no file.
int ExportGridToExcel(QWidget* parent, const QString& title, const QString& dbPath, const QueryOpener& open,
                      const QString& titles, const QString& fields, const QString& formats,
                      ExportUi& ui = StandardExportUi());
// The same of a query already run, walked on the calling thread.
int ExportGridToExcel(const QString& title, CppSQLite3Query query, const QString& titles, const QString& fields,
                      const QString& formats, ExportUi& ui = StandardExportUi());

// Text rows, each row's fields separated by "|", under comma-separated
// titles. A field that starts with an apostrophe stays text; a field that
// is a plain number is written as a number, like Excel takes typed values.
// Written on a worker under the progress window.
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
