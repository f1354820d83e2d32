#pragma once
#include <QString>
#include <QStringList>

class CQVMainServices;
class ExportUi;

// What every importer works with: the main window's services (connection,
// formats, busy flag) and the export of rejected rows with its dialogs.
struct ImportContext {
    CQVMainServices& main;
    ExportUi& exportUi;
};

// The messages the importers share. The total shown is always added +
// updated + invalid.
namespace ImportSummary {
[[nodiscard]] QString Totals(int added, int updated);
[[nodiscard]] QString TotalsWithInvalid(int added, int updated, int invalid);
[[nodiscard]] QString ExportQuestion(int added, int updated, int invalid);

// "系统提示" with the information icon.
void ShowInfo(const QString& text);
// A workbook the reader could not open; the importer then writes nothing.
void ShowUnreadable();
// The rows were rolled back.
void ShowStoreFailed();
// The export question; on Yes the rejected rows ("'field|...|reason") go
// to a workbook under the comma-separated header.
void OfferExport(ImportContext& ctx, int added, int updated, int invalid, const QString& title,
                 const QString& header, const QStringList& rows);
// An invalid-row record: an apostrophe, then the fields joined by "|".
[[nodiscard]] QString Record(const QStringList& fields);
}  // namespace ImportSummary
