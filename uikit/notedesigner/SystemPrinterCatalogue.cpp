#include "SystemPrinterCatalogue.h"

#include <QPrinter>
#include <QPrinterInfo>

QStringList SystemPrinterCatalogue::names() const { return QPrinterInfo::availablePrinterNames(); }

QString SystemPrinterCatalogue::defaultName() const { return QPrinterInfo::defaultPrinterName(); }

std::unique_ptr<QPrinter> SystemPrinterCatalogue::open(const QString& name) const
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}
