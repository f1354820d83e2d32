/*
 * Moves a printer setup between a QPrinter and the bytes a host stores. FromPrinter reads the
 * printer into plain fields and encode writes them out; Decode and applyTo go the other way.
 * Stored values are limited only in Decode, so applyTo passes on the fields as they stand, whoever
 * filled them. The printer's name travels in the bytes, but applyTo does not set it: the caller
 * must hand over the right printer.
 */
#include "PrintSetupData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>
#include <QPrinter>

namespace {
// Resolutions a printer driver offers; anything else in a stored setup is
// damage and falls back.
constexpr int kMinResolution = 72;
constexpr int kMaxResolution = 2400;
}  // namespace

QByteArray PrintSetupData::encode() const
{
    QJsonObject o;
    o.insert(QStringLiteral("printer"), printer);
    o.insert(QStringLiteral("paper"), paper);
    o.insert(QStringLiteral("paperWidth"), paperWidthMm);
    o.insert(QStringLiteral("paperHeight"), paperHeightMm);
    o.insert(QStringLiteral("orientation"), orientation);
    o.insert(QStringLiteral("margins"), QJsonArray{marginsMm.left(), marginsMm.top(), marginsMm.right(),
                                                   marginsMm.bottom()});
    o.insert(QStringLiteral("duplex"), duplex);
    o.insert(QStringLiteral("colour"), colour);
    o.insert(QStringLiteral("resolution"), resolution);
    QByteArray out(kMagic);
    out.append(kFormat);
    out.append(QJsonDocument(o).toJson(QJsonDocument::Compact));
    return out;
}

std::optional<PrintSetupData> PrintSetupData::Decode(const QByteArray& bytes)
{
    // Five bytes, the magic and the format byte, must match exactly; another format number decodes
    // to nothing instead of being read as this one.
    const QByteArray head = QByteArray(kMagic) + kFormat;
    if (!bytes.startsWith(head))
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes.mid(head.size()), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    PrintSetupData d;
    d.printer = o.value(QStringLiteral("printer")).toString();
    d.paper = o.value(QStringLiteral("paper")).toString();
    // A missing or non-numeric width gives 210, a width of 3 becomes 10 and 9000 becomes 5000.
    d.paperWidthMm = qBound(10.0, o.value(QStringLiteral("paperWidth")).toDouble(210), 5000.0);
    d.paperHeightMm = qBound(10.0, o.value(QStringLiteral("paperHeight")).toDouble(297), 5000.0);
    d.orientation = o.value(QStringLiteral("orientation")).toInt(1) == 2 ? 2 : 1;
    const QJsonArray m = o.value(QStringLiteral("margins")).toArray();
    // Reading past the end of a QJsonArray gives an undefined value, so a short or missing array
    // leaves the remaining margins at 0.
    auto margin = [&](int i) { return qBound(0.0, m.at(i).toDouble(0), 1000.0); };
    d.marginsMm = QMarginsF(margin(0), margin(1), margin(2), margin(3));
    const QString duplex = o.value(QStringLiteral("duplex")).toString();
    d.duplex = duplex == QLatin1String("long") || duplex == QLatin1String("short") ? duplex : QStringLiteral("none");
    d.colour = o.value(QStringLiteral("colour")).toBool(true);
    const int res = o.value(QStringLiteral("resolution")).toInt(300);
    // Out of range falls back to 300, not to the nearer limit: 50 and 5000 both give 300.
    d.resolution = res >= kMinResolution && res <= kMaxResolution ? res : 300;
    return d;
}

void PrintSetupData::applyTo(QPrinter& p) const
{
    // The size decides; a standard paper of that size keeps its name for
    // the printer driver.
    const QSizeF mm(paperWidthMm, paperHeightMm);
    // 210 by 297 finds A4; a size near no standard one gives Custom and is set by its
    // measurements.
    const QPageSize::PageSizeId id = QPageSize::id(mm, QPageSize::Millimeter, QPageSize::FuzzyMatch);
    p.setPageSize(id == QPageSize::Custom ? QPageSize(mm, QPageSize::Millimeter) : QPageSize(id));
    p.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Set after size and orientation, since margins are checked against the page layout in force.
    p.setPageMargins(marginsMm, QPageLayout::Millimeter);
    p.setDuplex(duplex == QLatin1String("long")    ? QPrinter::DuplexLongSide
                : duplex == QLatin1String("short") ? QPrinter::DuplexShortSide
                                                   : QPrinter::DuplexNone);
    p.setColorMode(colour ? QPrinter::Color : QPrinter::GrayScale);
    p.setResolution(resolution);
}

PrintSetupData PrintSetupData::FromPrinter(const QPrinter& p)
{
    PrintSetupData d;
    const QPageLayout layout = p.pageLayout();
    d.printer = p.printerName();
    d.paper = layout.pageSize().key();
    // The paper's own size, not turned for landscape: landscape A4 still gives 210 by 297, with
    // orientation 2.
    const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
    d.paperWidthMm = mm.width();
    d.paperHeightMm = mm.height();
    d.orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    d.marginsMm = layout.margins(QPageLayout::Millimeter);
    d.duplex = p.duplex() == QPrinter::DuplexLongSide    ? QStringLiteral("long")
               : p.duplex() == QPrinter::DuplexShortSide ? QStringLiteral("short")
                                                         : QStringLiteral("none");
    d.colour = p.colorMode() == QPrinter::Color;
    d.resolution = p.resolution();
    return d;
}
