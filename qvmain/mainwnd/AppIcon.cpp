#include "AppIcon.h"

#include <SkinPaintKit.h>

#include <QPainter>
#include <QPainterPath>

namespace {

QPixmap Draw(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    QLinearGradient g(0, 2, 0, 62);
    g.setColorAt(0, SkinPaintKit::Hex(0x4C9BE6));
    g.setColorAt(1, SkinPaintKit::Hex(0x1F5FAE));
    p.setPen(QPen(SkinPaintKit::Hex(0x1B528F), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 13, 13);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Post, beam and foot of the balance.
    p.drawRoundedRect(QRectF(29.5, 13, 5, 36), 2, 2);
    p.drawRoundedRect(QRectF(12, 17, 40, 5), 2.5, 2.5);
    p.drawRoundedRect(QRectF(20, 47, 24, 5), 2.5, 2.5);
    p.drawEllipse(QPointF(32, 13), 4, 4);
    // The two pans on their strings.
    p.setPen(QPen(Qt::white, 2));
    for (qreal x : {16.0, 48.0}) {
        p.drawLine(QPointF(x, 22), QPointF(x - 7, 36));
        p.drawLine(QPointF(x, 22), QPointF(x + 7, 36));
    }
    p.setPen(Qt::NoPen);
    for (qreal x : {16.0, 48.0}) {
        QPainterPath pan;
        pan.moveTo(x - 10, 36);
        pan.lineTo(x + 10, 36);
        pan.arcTo(QRectF(x - 10, 30, 20, 12), 0, -180);
        pan.closeSubpath();
        p.drawPath(pan);
    }
    return QPixmap::fromImage(image);
}

}  // namespace

QIcon MainAppIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(Draw(size));
    return icon;
}
