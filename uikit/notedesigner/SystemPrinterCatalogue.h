#pragma once
#include "PrinterCatalogue.h"

// The printers the system (CUPS) knows.
class SystemPrinterCatalogue : public PrinterCatalogue {
public:
    [[nodiscard]] QStringList names() const override;
    [[nodiscard]] QString defaultName() const override;
    [[nodiscard]] std::unique_ptr<QPrinter> open(const QString& name) const override;
};
