/*
 * Draws the two carton marks in code: Icon picks the colours, Carton paints the three faces and
 * Steady wraps the result as an icon.
 */
#include "ProductIcons.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

namespace {

// A carton seen from above the front corner: top, front and side faces.
QPixmap Carton(const QColor& top, const QColor& front, const QColor& side, const QColor& edge)
{
    QPixmap pixmap(16, 16);
    // A new QPixmap has undefined content, so it must be cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(edge, 1));
    const QPolygonF topFace({{1.5, 5.0}, {8.0, 1.5}, {14.5, 5.0}, {8.0, 8.5}});
    const QPolygonF frontFace({{1.5, 5.0}, {8.0, 8.5}, {8.0, 14.5}, {1.5, 11.0}});
    const QPolygonF sideFace({{8.0, 8.5}, {14.5, 5.0}, {14.5, 11.0}, {8.0, 14.5}});
    p.setBrush(top);
    p.drawPolygon(topFace);
    p.setBrush(front);
    p.drawPolygon(frontFace);
    p.setBrush(side);
    p.drawPolygon(sideFace);
    // The tape over the lid.
    p.setPen(QPen(edge.lighter(130), 1));
    // The line joins the middles of two opposite lid edges, about (4.75, 3.25) and (11.25, 6.75).
    p.drawLine(QPointF(4.8, 3.3), QPointF(11.2, 6.8));
    return pixmap;
}

// The same colours on a selected row.
QIcon Steady(const QPixmap& pixmap)
{
    QIcon icon(pixmap);
    // Without its own pixmap for the selected state, Qt may tint the icon on a selected row.
    icon.addPixmap(pixmap, QIcon::Selected);
    return icon;
}

}  // namespace

QIcon ProductIcons::Icon(int index)
{
    if (index == kLocal)
        return Steady(Carton(QColor(0xF6, 0xC8, 0x6E), QColor(0xE0, 0x9A, 0x3A), QColor(0xC8, 0x7E, 0x26),
                             QColor(0x8A, 0x52, 0x12)));
    return Steady(Carton(QColor(0xE4, 0xEC, 0xF4), QColor(0xC4, 0xD2, 0xE2), QColor(0xAE, 0xC0, 0xD4),
                         QColor(0x5A, 0x76, 0x96)));
}
