/*
 * Supplies the shapes skin pictures are painted from: boxes, framed gradient faces, pixel lines,
 * mirrored pieces and text outlines. GradientBox takes its outlines from BoxPath, and CentredText
 * its font from SkinFont::Make. Nothing is kept between calls, and the caller's pen and brush are
 * left as they were.
 */
#include "SkinPaintKit.h"

#include "SkinFont.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace SkinPaintKit {

QPainterPath BoxPath(const QRectF& r, qreal radius, unsigned corners)
{
    QPainterPath path;
    const qreal d = radius * 2;
    const auto rounded = [corners](Corner c) { return (corners & c) != 0; };
    // Runs clockwise; Qt counts angles counter-clockwise, hence the sweeps of -90. The radius is
    // not limited here, so keep it within half the shorter side.
    path.moveTo(r.left() + (rounded(TopLeft) ? radius : 0), r.top());
    if (rounded(TopRight)) {
        path.lineTo(r.right() - radius, r.top());
        path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
    } else {
        path.lineTo(r.right(), r.top());
    }
    if (rounded(BottomRight)) {
        path.lineTo(r.right(), r.bottom() - radius);
        path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
    } else {
        path.lineTo(r.right(), r.bottom());
    }
    if (rounded(BottomLeft)) {
        path.lineTo(r.left() + radius, r.bottom());
        path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
    } else {
        path.lineTo(r.left(), r.bottom());
    }
    if (rounded(TopLeft)) {
        path.lineTo(r.left(), r.top() + radius);
        path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
    } else {
        path.lineTo(r.left(), r.top());
    }
    path.closeSubpath();
    return path;
}

void GradientBox(QPainter& p, const QRectF& r, qreal radius, const QColor& top, const QColor& bottom,
                 const QColor& border, unsigned corners)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.save();
    if (border.isValid()) {
        p.setPen(Qt::NoPen);
        p.setBrush(border);
        // The border colour fills the whole box, then the face covers all but a 1-pixel rim. An
        // inner radius one less (3 gives 2) keeps the rim even round the corners.
        p.drawPath(BoxPath(r, radius, corners));
        p.setBrush(g);
        p.drawPath(BoxPath(r.adjusted(1, 1, -1, -1), qMax<qreal>(0, radius - 1), corners));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(BoxPath(r, radius, corners));
    }
    p.restore();
}

void HLine(QPainter& p, int x0, int x1, int y, const QColor& c)
{
    // Both ends count: 3 to 71 fills 69 pixels. A reversed range draws nothing.
    if (x1 >= x0)
        p.fillRect(QRect(x0, y, x1 - x0 + 1, 1), c);
}

void VLine(QPainter& p, int x, int y0, int y1, const QColor& c)
{
    if (y1 >= y0)
        p.fillRect(QRect(x, y0, 1, y1 - y0 + 1), c);
}

void Mirrored(QPainter& p, const QSize& size, const std::function<void(QPainter&, const QSize&)>& paint)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is cleared first. The inner block ends its painter
    // before the pixels are read.
    img.fill(Qt::transparent);
    {
        QPainter q(&img);
        q.setRenderHint(QPainter::Antialiasing);
        q.setRenderHint(QPainter::TextAntialiasing);
        paint(q, size);
    }
    p.drawImage(0, 0, img.mirrored(true, false));
}

void CentredText(QPainter& p, const QRectF& r, const QString& text, int pixelSize, int weight, const QColor& c)
{
    const QFont font = SkinFont::Make(QStringLiteral("Arial"), pixelSize, weight);
    QPainterPath path;
    path.addText(0, 0, font, text);
    // Centres the inked outline rather than the font's line box, so the starting baseline does not
    // matter.
    const QRectF box = path.boundingRect();
    path.translate(r.center() - box.center());
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(path);
    p.restore();
}

}  // namespace SkinPaintKit
