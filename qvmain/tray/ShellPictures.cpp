/*
 * Supplies lock-window pictures and the program icon, drawing them in code when no usable skin
 * file is found. A request first tries the skin folder; if that gives nothing, the path is reduced
 * to a key, and the key picks a painter. Painters work with smooth edges on a transparent image,
 * which is then flattened to opaque pixels plus a magenta key colour. The icon shares the balance
 * painter but keeps real alpha, so it skips the flattening.
 */
#include "ShellPictures.h"

#include <SkinPaintKit.h>
#include <SkinPictures.h>

#include <QPainter>
#include <QPainterPath>
#include <functional>

using SkinPaintKit::Hex;

namespace {

constexpr QRgb kMagenta = 0xFFFF00FF;

// The balance of the program's logo on a blue tile, drawn into a square.
void PaintBalance(QPainter& p, const QRectF& r)
{
    SkinPaintKit::GradientBox(p, r, r.width() * 0.2, Hex(0x4C9BE6), Hex(0x1F5FAE), Hex(0x1B528F));
    // The sign is laid out on a grid of 16 units, so it scales with the square: a 60 pixel wide
    // tile gives u = 3.75. Post, beam and base are centred on unit 8, and the pans on 4 and 12, so
    // a shift on one side needs its mirror on the other.
    const qreal u = r.width() / 16.0;
    const QPointF o = r.topLeft();
    const QColor white = Hex(0xFFFFFF);
    p.fillRect(QRectF(o.x() + 7.25 * u, o.y() + 3 * u, 1.5 * u, 9.5 * u), white);
    p.fillRect(QRectF(o.x() + 3 * u, o.y() + 4.25 * u, 10 * u, 1.5 * u), white);
    p.fillRect(QRectF(o.x() + 5 * u, o.y() + 12 * u, 6 * u, 1.5 * u), white);
    p.setPen(Qt::NoPen);
    p.setBrush(white);
    // The tips at 5.5 units reach into the beam, which ends at 4.25 + 1.5 = 5.75, so no gap shows
    // between pan and beam.
    const QPointF left[] = {o + QPointF(2.2 * u, 9 * u), o + QPointF(5.8 * u, 9 * u), o + QPointF(4 * u, 5.5 * u)};
    const QPointF right[] = {o + QPointF(10.2 * u, 9 * u), o + QPointF(13.8 * u, 9 * u),
                             o + QPointF(12 * u, 5.5 * u)};
    p.drawPolygon(left, 3);
    p.drawPolygon(right, 3);
}

// A padlock: the shackle above a rounded body with a keyhole.
void PaintLock(QPainter& p, const QSize& s, bool hot)
{
    const qreal w = s.width();
    const qreal h = s.height();
    const QRectF body(w * 0.22, h * 0.42, w * 0.56, h * 0.5);
    QPen shackle(hot ? Hex(0x3C8FDB) : Hex(0x7E8C9C), w * 0.09, Qt::SolidLine, Qt::FlatCap);
    p.setPen(shackle);
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(w * 0.34, h * 0.44);
    arc.lineTo(w * 0.34, h * 0.3);
    // Starts at the left end of the ellipse (180 degrees), where the line before stopped at 0.3 h;
    // the negative sweep runs clockwise over the top to the right side.
    arc.arcTo(QRectF(w * 0.34, h * 0.1, w * 0.32, h * 0.4), 180, -180);
    arc.lineTo(w * 0.66, h * 0.44);
    p.drawPath(arc);
    // Painted after the shackle: its legs run down to 0.44 h while the body begins at 0.42 h, so
    // the body hides their flat ends.
    SkinPaintKit::GradientBox(p, body, w * 0.08, hot ? Hex(0xFFD66B) : Hex(0xF4C542),
                              hot ? Hex(0xF0A020) : Hex(0xD99A1E), Hex(0xA86F10));
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0x5A3A06));
    const QPointF c = body.center() - QPointF(0, body.height() * 0.08);
    p.drawEllipse(c, w * 0.055, w * 0.055);
    p.drawRect(QRectF(c.x() - w * 0.025, c.y(), w * 0.05, body.height() * 0.26));
}

// Turns a painter with soft edges into a picture for colour-key drawing, where a pixel is either
// shown or not. Alpha 96 of 255 is the limit.
QImage Keyed(QSize size, const std::function<void(QPainter&, const QSize&)>& paint)
{
    QImage argb(size, QImage::Format_ARGB32_Premultiplied);
    argb.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is read below.
        QPainter p(&argb);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p, size);
    }
    // Mostly covered pixels are laid on white; the rest are the key colour.
    QImage out(size, QImage::Format_RGB32);
    // Straight alpha is needed here: mix multiplies by alpha itself, and premultiplied colours
    // would be darkened twice.
    const QImage src = argb.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QRgb px = src.pixel(x, y);
            const int a = qAlpha(px);
            if (a < 96) {
                out.setPixel(x, y, kMagenta);
                continue;
            }
            // Blends over white with rounding. Black at alpha 128 gives (0 + 255 * 127 + 127) /
            // 255 = 127; at alpha 255 the colour stays as it is.
            const auto mix = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            out.setPixel(x, y, qRgb(mix(qRed(px)), mix(qGreen(px)), mix(qBlue(px))));
        }
    return out;
}

QImage TopBar()
{
    QImage bar(QSize(64, 30), QImage::Format_RGB32);
    QPainter p(&bar);
    QLinearGradient g(0, 0, 0, bar.height());
    g.setColorAt(0, Hex(0xEAF3FC));
    g.setColorAt(1, Hex(0xD3E4F5));
    p.fillRect(bar.rect(), g);
    SkinPaintKit::HLine(p, 0, bar.width() - 1, bar.height() - 1, Hex(0xB7CDE4));
    return bar;
}

// Keys are compared in lower case with forward slashes, the form Picture gets from
// SkinPictures::Key. An unknown key gives a null image.
QImage Drawn(const QString& key)
{
    if (key == QLatin1String("skin2/lock.bmp") || key == QLatin1String("skin2/lockhot.bmp")) {
        const bool hot = key.contains(QLatin1String("hot"));
        return Keyed(QSize(64, 64), [hot](QPainter& p, const QSize& s) { PaintLock(p, s, hot); });
    }
    if (key == QLatin1String("skin2/logo_64.bmp"))
        return Keyed(QSize(64, 64), [](QPainter& p, const QSize& s) { PaintBalance(p, QRectF(2, 2, s.width() - 4, s.height() - 4)); });
    // The corner logo of the lock window is left to a skin file: the program
    // has no maker's mark beside its own name, which the window shows.
    if (key == QLatin1String("skin2/topbgr.jpg"))
        return TopBar();
    // The lock window's buttons are the common buttons of the pages.
    static const QString kButton = QStringLiteral("skin2/btn_");
    // Maps "skin2/btn_normal.bmp" to "skin2/btn/btn_normal.bmp".
    if (key.startsWith(kButton))
        return SkinPictures::Picture(QStringLiteral("skin2/btn/btn_") + key.mid(kButton.size()));
    return {};
}

}  // namespace

namespace ShellPictures {

QImage Picture(const QString& path)
{
    // A file that exists but yields a null image falls through to the drawn picture.
    if (!SkinPictures::FindFile(path).isEmpty()) {
        const QImage real = SkinPictures::Picture(path);
        if (!real.isNull())
            return real;
    }
    // Drawn on each call: the lock window loads its pictures once.
    return Drawn(SkinPictures::Key(path));
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset keeps the tile's outline inside the image: size 16 gives a square
        // from 0.5 to 15.5.
        PaintBalance(p, QRectF(0.5, 0.5, size - 1, size - 1));
        // The painter must finish before the image is copied into a pixmap.
        p.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace ShellPictures
