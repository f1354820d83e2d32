/*
 * Finds the system's printers through Qt and sends finished PDF files to their queues through
 * CUPS. A printer made by open can be set up by the caller and later given to submit. There it
 * serves only as a source of settings, which are turned into CUPS options; nothing is drawn into
 * it.
 */
#include "SystemPrinterCatalogue.h"

#include "NoteLog.h"

#include <QFile>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>
#include <utility>
#include <vector>

namespace {
// The printer engine's property with the options of Qt's CUPS printer
// dialog, as name and value pairs.
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
}  // namespace

QStringList SystemPrinterCatalogue::names() const { return QPrinterInfo::availablePrinterNames(); }

QString SystemPrinterCatalogue::defaultName() const { return QPrinterInfo::defaultPrinterName(); }

std::unique_ptr<QPrinter> SystemPrinterCatalogue::open(const QString& name) const
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

bool SystemPrinterCatalogue::submit(const QPrinter& printer, const QString& pdfPath) const
{
    // The options Qt's CUPS print gives a job of its own: paper, sides,
    // orientation, copies, and the options chosen in the printer dialog.
    std::vector<std::pair<QByteArray, QByteArray>> options;
    const QPageLayout layout = printer.pageLayout();
    options.emplace_back("media", layout.pageSize().key().toLocal8Bit());
    if (printer.copyCount() > 1) {
        options.emplace_back("copies", QByteArray::number(printer.copyCount()));
        if (printer.collateCopies())
            options.emplace_back("Collate", "True");
    }
    const bool portrait = layout.orientation() == QPageLayout::Portrait;
    switch (printer.duplex()) {
    case QPrinter::DuplexNone: options.emplace_back("sides", "one-sided"); break;
    case QPrinter::DuplexAuto:
        // Auto turns on the long edge for portrait and on the short edge for landscape.
        options.emplace_back("sides", portrait ? "two-sided-long-edge" : "two-sided-short-edge");
        break;
    case QPrinter::DuplexLongSide: options.emplace_back("sides", "two-sided-long-edge"); break;
    case QPrinter::DuplexShortSide: options.emplace_back("sides", "two-sided-short-edge"); break;
    }
    if (!portrait)
        options.emplace_back("landscape", "");
    if (QPrintEngine* engine = printer.printEngine()) {
        const QStringList chosen = engine->property(kCupsOptions).toStringList();
        // Names sit at even places, values after them; a last name without a value is dropped, so
        // five entries give two pairs.
        for (qsizetype i = 0; i + 1 < chosen.size(); i += 2)
            options.emplace_back(chosen[i].toLocal8Bit(), chosen[i + 1].toLocal8Bit());
    }
    cups_option_t* list = nullptr;
    int count = 0;
    // cupsAddOption replaces an option of the same name, so the dialog's choices, added last, win
    // over those derived above.
    for (const auto& [name, value] : options)
        count = cupsAddOption(name.constData(), value.constData(), count, &list);
    // The temporary byte arrays live until the call returns, which keeps their pointers valid. A
    // job number above 0 means the queue took the file.
    const int job = cupsPrintFile(printer.printerName().toLocal8Bit().constData(), QFile::encodeName(pdfPath).constData(),
                                  printer.docName().toLocal8Bit().constData(), count, list);
    cupsFreeOptions(count, list);
    if (job <= 0)
        NoteLog::Write(QStringLiteral("CUPS %1: %2").arg(printer.printerName(), QString::fromLocal8Bit(cupsLastErrorString())));
    return job > 0;
}
