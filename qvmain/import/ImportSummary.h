#pragma once
#include <QString>
#include <QStringList>

class CQVMainServices;
class ExportUi;
class ImportProgress;

// What every importer works with: the main window's services (connection,
// formats, busy flag), the export of rejected rows with its dialogs and,
// when set, the display of the walk's progress with its cancel.
struct ImportContext {
    CQVMainServices& main;
    ExportUi& exportUi;
    ImportProgress* progress = nullptr;
};

// The messages the importers share. The total shown is always added +
// updated + invalid.
namespace ImportSummary {
[[nodiscard]] QString Totals(int added, int updated);
[[nodiscard]] QString TotalsWithInvalid(int added, int updated, int invalid);
[[nodiscard]] QString ExportQuestion(int added, int updated, int invalid);

// "系统提示" with the information icon, or the warning icon.
void ShowInfo(const QString& text);
void ShowWarning(const QString& text);
// A workbook the reader could not open; the importer then writes nothing.
void ShowUnreadable();
// The failure message of an importer: "导入资料失败，请重试！" under
// "系统提示" unless the importer has its own.
struct Failure {
    QString caption = QStringLiteral("系统提示");
    QString text = QStringLiteral("导入资料失败，请重试！");
};
// The import was rolled back: the failure, or the cancel, and that nothing
// of it was stored; the text also goes to the log.
void ShowNothingStored(const Failure& failure);
void ShowCancelled();
// The export question; on Yes the rejected rows ("'field|...|reason") go
// to a workbook under the comma-separated header.
void OfferExport(ImportContext& ctx, int added, int updated, int invalid, const QString& title,
                 const QString& header, const QStringList& rows);
// The reason given for a row that repeats the template's header.
inline const QString kHeaderRow = QStringLiteral("表头行，不是资料");
// The rows refused for a cell that cannot be read (ImportSheet::
// UnreadableCell), for a message: "未导入的行：" and a line each, the first
// ten of them; empty for none. The summary of an import with them after it.
[[nodiscard]] QString UnreadableRows(const QStringList& reasons);
[[nodiscard]] QString WithUnreadableRows(const QString& summary, const QStringList& reasons);
// An invalid-row record: an apostrophe, then the fields joined by "|".
[[nodiscard]] QString Record(const QStringList& fields);
}  // namespace ImportSummary
