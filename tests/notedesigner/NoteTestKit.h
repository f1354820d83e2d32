#pragma once
#include "CNote.h"
#include "NdfDocument.h"
#include "PrintDialogRunner.h"
#include "PrinterCatalogue.h"

#include <QObject>
#include <QPrinter>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

// What the note designer tests share: a bill template, a host that records
// every notice and answers every field, printers without CUPS and the
// poppler tools.
namespace NoteTestKit {

// A4 portrait: title (fixed text), bill number (field), a table of row
// number, product and money columns, and a total below it printed on the
// last page only. The table has rowHeight 50 (0.1 mm) per row.
NdfDocument BillTemplate(int rowHeight = 50);
QString Write(const NdfDocument& doc, const QTemporaryDir& dir, const QString& name = QStringLiteral("bill.ndf"));

// The answer the recording host gives: "品名-<note>-<entry>" style texts.
QString Answer(const QString& field, long note, long entry);

// Records the control's notices as lines: "PrePrint", "GetData <field>
// <note> <entry>", "PrintInitError 1", "EndPrint <n>", "Select …".
class Recorder : public QObject {
public:
    explicit Recorder(CNote& note);
    QStringList lines;
    QVariant initErrorResult = 0;
    std::function<bool(const QString& field)> answers = [](const QString&) { return true; };
    [[nodiscard]] QStringList only(const QString& prefix) const;
};

// A catalogue with one printer that writes PDF files into a path, or none.
// A queued printer is like the system's: it has no file of its own, and
// the job handed to its queue is copied to the path.
class PdfPrinterCatalogue : public PrinterCatalogue {
public:
    explicit PdfPrinterCatalogue(QString pdfPath, bool queued = false)
        : m_path(std::move(pdfPath)), m_queued(queued)
    {
    }
    [[nodiscard]] QStringList names() const override;
    [[nodiscard]] QString defaultName() const override;
    [[nodiscard]] std::unique_ptr<QPrinter> open(const QString& name) const override;
    bool submit(const QPrinter& printer, const QString& pdfPath) const override;

private:
    QString m_path;
    bool m_queued;
};

class EmptyPrinterCatalogue : public PrinterCatalogue {
public:
    [[nodiscard]] QStringList names() const override { return {}; }
    [[nodiscard]] QString defaultName() const override { return {}; }
    [[nodiscard]] std::unique_ptr<QPrinter> open(const QString&) const override { return nullptr; }
    bool submit(const QPrinter&, const QString&) const override { return false; }
};

// Printer dialogs that answer at once and add a line to the caller's list
// for each ("choosePrinter", "pageSetup", "preview"); the printer dialog
// turns the paper when orientation is set, the preview paints into a PDF.
class RecordingDialogs : public PrintDialogRunner {
public:
    RecordingDialogs(QStringList& lines, QString previewPdf) : m_lines(lines), m_previewPdf(std::move(previewPdf)) {}
    bool accept = true;
    int orientation = 0;  // 1 portrait, 2 landscape, 0 as it comes
    bool choosePrinter(QPrinter& printer, QWidget* parent) override;
    bool pageSetup(QPrinter& printer, QWidget* parent) override;
    void preview(QPrinter& printer, QWidget* parent, const std::function<void(QPrinter*)>& paint) override;

private:
    QStringList& m_lines;
    QString m_previewPdf;
};

// pdfinfo's page count (-1 when it fails) and pdftotext's text, laid out
// as on the page or raw (in the order it was drawn).
int PdfPages(const QString& path);
QString PdfText(const QString& path);
QString PdfRawText(const QString& path);
// True when poppler's tools are installed.
bool HavePoppler();

}  // namespace NoteTestKit
