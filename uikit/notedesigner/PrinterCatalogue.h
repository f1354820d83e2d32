#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class QPrinter;

// The printers the control may use. The system's comes from CUPS; tests
// give their own (none, or one that prints into a PDF file).
class PrinterCatalogue {
public:
    virtual ~PrinterCatalogue() = default;
    [[nodiscard]] virtual QStringList names() const = 0;
    [[nodiscard]] virtual QString defaultName() const = 0;
    // A printer set up for the named one; null when it is not there.
    [[nodiscard]] virtual std::unique_ptr<QPrinter> open(const QString& name) const = 0;
    // Hands a finished PDF job to the printer's queue, with the printer's
    // paper, sides and options; false when the queue did not take it.
    virtual bool submit(const QPrinter& printer, const QString& pdfPath) const = 0;
};
