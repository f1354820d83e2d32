#pragma once
#include "SkinColor.h"

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QPainter;

// The painters that draw the stand-in skin pictures, by lookup key. A
// painter draws with antialiasing on a transparent picture of its size; the
// table then gives BMP names their key colour where the picture stays
// transparent (edge pixels are laid on the matte, the light background the
// pictures sit on), and leaves PNG names with real alpha.
class SkinPainterTable {
public:
    using Paint = std::function<void(QPainter&, const QSize&)>;
    struct Entry {
        QSize size;
        Paint paint;
        COLORREF key = SkinColor::kMagenta;
        COLORREF matte = SkinColor::kDialogBack;
    };

    void Add(const QString& key, QSize size, Paint paint, COLORREF keyColor = SkinColor::kMagenta,
             COLORREF matte = SkinColor::kDialogBack);
    [[nodiscard]] const Entry* Find(const QString& key) const;
    [[nodiscard]] QStringList Names() const;
    // The finished picture of an entry.
    [[nodiscard]] static QImage Render(const QString& key, const Entry& entry);

    // Every family of the program's pictures.
    [[nodiscard]] static const SkinPainterTable& Builtin();

private:
    QHash<QString, Entry> m_entries;
};
