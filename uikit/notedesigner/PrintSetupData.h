#pragma once
#include <QByteArray>
#include <QMarginsF>
#include <QString>
#include <optional>

class QPrinter;

// The printer setup the host stores per note type as opaque bytes: "NDPS",
// a format byte, then UTF-8 JSON. Bytes of any other form (the host's one
// zero byte for "nothing stored") decode to nothing and mean defaults.
struct PrintSetupData {
    QString printer;
    QString paper;               // page size key, for people; the size below decides
    double paperWidthMm = 210;
    double paperHeightMm = 297;
    int orientation = 1;         // 1 portrait, 2 landscape
    QMarginsF marginsMm;
    QString duplex = QStringLiteral("none");  // "none", "long", "short"
    bool colour = true;
    int resolution = 300;

    [[nodiscard]] QByteArray encode() const;
    [[nodiscard]] static std::optional<PrintSetupData> Decode(const QByteArray& bytes);

    void applyTo(QPrinter& printer) const;
    [[nodiscard]] static PrintSetupData FromPrinter(const QPrinter& printer);

    static constexpr char kMagic[] = "NDPS";
    static constexpr char kFormat = 1;
};
