/*
 * Paints the two pictures of the backup dialog from the same three pieces: a database, a box for
 * the copy and an arrow. PaintBackup and PaintRestore place them in opposite order and draw the
 * arrow last, so it lies over both. AddBackupPictures enters the two painters in the table.
 */
#include "SkinPainterFamilies.h"
#include "SkinPaintKit.h"
#include "SkinPainterTable.h"

#include <QPainter>
#include <QPainterPath>

using namespace SkinPaintKit;

namespace SkinPainterFamilies {

namespace {

// Both painters ignore the size they are given and use fixed coordinates for 140 by 140, so a
// change here does not scale them.
constexpr QSize kPicture(140, 140);

// A database as a stack of three discs.
void PaintDatabase(QPainter& p, const QRectF& r, const QColor& body, const QColor& rim)
{
    // At a height of 78 a disc is 15.6 high and the bands lie 20.8 apart. The straight line that
    // closes the side is hidden by the top ellipse, which must therefore come last.
    const qreal disc = r.height() / 5;
    QPainterPath side;
    side.moveTo(r.left(), r.top() + disc / 2);
    side.lineTo(r.left(), r.bottom() - disc / 2);
    side.arcTo(QRectF(r.left(), r.bottom() - disc, r.width(), disc), 180, 180);
    side.lineTo(r.right(), r.top() + disc / 2);
    side.closeSubpath();
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, body.lighter(125));
    g.setColorAt(0.5, body);
    g.setColorAt(1, body.darker(120));
    p.setPen(QPen(rim, 1.5));
    p.setBrush(g);
    p.drawPath(side);
    for (int band = 1; band <= 2; ++band) {
        const qreal y = r.top() + band * (r.height() - disc) / 3;
        p.setBrush(Qt::NoBrush);
        // Qt takes arc angles in sixteenths of a degree; this is the lower, visible half of the
        // ellipse.
        p.drawArc(QRectF(r.left(), y, r.width(), disc), 180 * 16, 180 * 16);
    }
    p.setBrush(body.lighter(140));
    p.drawEllipse(QRectF(r.left(), r.top(), r.width(), disc));
}

// A thick arrow from one point to another.
void PaintArrow(QPainter& p, const QPointF& from, const QPointF& to, const QColor& c)
{
    p.setPen(QPen(c, 9, Qt::SolidLine, Qt::FlatCap));
    const QPointF d = to - from;
    const qreal len = std::hypot(d.x(), d.y());
    // The two points must differ, since their distance is the divisor.
    const QPointF unit = d / len;
    const QPointF normal(-unit.y(), unit.x());
    // The shaft stops 12 short of the tip and the head reaches back 16, so they overlap by 4
    // without a gap.
    p.drawLine(from, to - unit * 12);
    QPolygonF head;
    head << to << to - unit * 16 + normal * 12 << to - unit * 16 - normal * 12;
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(head);
}

// Backup: the books go from the database into a copy.
void PaintBackup(QPainter& p, const QSize&)
{
    PaintDatabase(p, QRectF(12, 14, 62, 78), QColor(0x4A, 0x8C, 0xD8), QColor(0x2A, 0x5C, 0x9C));
    GradientBox(p, QRectF(74, 82, 54, 44), 5, QColor(0xFF, 0xF4, 0xD8), QColor(0xF2, 0xD6, 0x8E),
                QColor(0xB8, 0x8A, 0x2E), AllCorners);
    PaintArrow(p, QPointF(58, 56), QPointF(100, 92), QColor(0x3C, 0xAA, 0x3C));
}

// Restore: the copy goes back into the database.
void PaintRestore(QPainter& p, const QSize&)
{
    GradientBox(p, QRectF(12, 14, 54, 44), 5, QColor(0xFF, 0xF4, 0xD8), QColor(0xF2, 0xD6, 0x8E),
                QColor(0xB8, 0x8A, 0x2E), AllCorners);
    PaintDatabase(p, QRectF(66, 48, 62, 78), QColor(0x4A, 0x8C, 0xD8), QColor(0x2A, 0x5C, 0x9C));
    PaintArrow(p, QPointF(40, 62), QPointF(84, 96), QColor(0xE0, 0x7A, 0x1E));
}

}  // namespace

void AddBackupPictures(SkinPainterTable& t)
{
    t.Add(QStringLiteral("skin2/backuppic.jpg"), kPicture, PaintBackup);
    t.Add(QStringLiteral("skin2/backuppics.jpg"), kPicture, PaintRestore);
}

}  // namespace SkinPainterFamilies
