/*
 * Draws two icon pictures from vector shapes laid out on a 64 by 64 square. Paint scales that
 * square to the asked size, so the drawing functions work in fixed coordinates; each lays its tile
 * first, because the tile would cover whatever was drawn before it. Icon gathers the pictures at
 * six sizes and needs a running QGuiApplication, since it makes pixmaps.
 */
#include "ProgramIconPainter.h"

#include "SkinPaintKit.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ProgramIconPainter {

namespace {

void PaintTile(QPainter& p, unsigned top, unsigned bottom, unsigned edge)
{
    // The gradient spans the tile from its top at y 2 to its bottom at y 62, so both colours are
    // fully reached.
    QLinearGradient g(0, 2, 0, 62);
    g.setColorAt(0, SkinPaintKit::Hex(top));
    g.setColorAt(1, SkinPaintKit::Hex(bottom));
    p.setPen(QPen(SkinPaintKit::Hex(edge), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 13, 13);
}

// A balance: the program keeps the shop's books even.
void PaintBalance(QPainter& p)
{
    PaintTile(p, 0x4C9BE6, 0x1F5FAE, 0x1B528F);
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
        // Angle 0 is the right end of the rim at y 36; the negative sweep runs clockwise through
        // the lowest point, y 42, to the left end.
        pan.arcTo(QRectF(x - 10, 30, 20, 12), 0, -180);
        pan.closeSubpath();
        p.drawPath(pan);
    }
}

// A parcel with its waybill: the waybill printer.
void PaintParcel(QPainter& p)
{
    PaintTile(p, 0xF0A345, 0xC8641B, 0xA45116);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPainterPath box;
    box.addRoundedRect(QRectF(12, 18, 40, 32), 3, 3);
    p.drawPath(box);
    // The tape across the lid and the label with its lines.
    p.setBrush(SkinPaintKit::Hex(0xE08A30));
    p.drawRect(QRectF(29, 18, 6, 32));
    p.setBrush(SkinPaintKit::Hex(0xFFF4E0));
    p.drawRect(QRectF(15, 34, 12, 12));
    p.setPen(QPen(SkinPaintKit::Hex(0xA45116), 1.5));
    for (qreal y : {38.0, 42.0})
        p.drawLine(QPointF(17, y), QPointF(25, y));
}

}  // namespace

QString IconName(Program program)
{
    return program == Program::Main ? QStringLiteral("junhengbu") : QStringLiteral("junhengbu-waybiller");
}

QImage Paint(Program program, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the corners outside the rounded tile must be
    // cleared.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    if (program == Program::Main)
        PaintBalance(p);
    else
        PaintParcel(p);
    return image;
}

QIcon Icon(Program program)
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(QPixmap::fromImage(Paint(program, size)));
    return icon;
}

}  // namespace ProgramIconPainter
