#pragma once
#include "PrinterCatalogue.h"

// The printers the system (CUPS) knows.
class SystemPrinterCatalogue : public PrinterCatalogue {
public:
    [[nodiscard]] QStringList names() const override;
    [[nodiscard]] QString defaultName() const override;
    [[nodiscard]] std::unique_ptr<QPrinter> open(const QString& name) const override;
    // Through CUPS, with the options Qt's own CUPS print gives a job.
    bool submit(const QPrinter& printer, const QString& pdfPath) const override;
};
