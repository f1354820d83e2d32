#include "SkinPaintKit.h"
#include "SkinPainterFamilies.h"
#include "SkinPainterTable.h"

#include <QPainter>
#include <QPolygonF>

using namespace SkinPaintKit;

namespace SkinPainterFamilies {

namespace {

// The lunar month calendars: quiet blue-grey cells, a warm tint for today
// and a light blue for the day under the mouse. The calendars stretch the
// pictures with 4-pixel ends, so each is a plain tile with a soft edge.
void Tile(QPainter& p, const QSize& s, unsigned top, unsigned bottom, unsigned border)
{
    GradientBox(p, QRectF(0, 0, s.width(), s.height()), 2, Hex(top), Hex(bottom),
                border ? Hex(border) : QColor(), AllCorners);
}

// A step button of the calendar pop-up: a small chevron.
void Chevron(QPainter& p, const QSize& s, bool right, unsigned colour)
{
    const qreal cx = s.width() / 2.0;
    const qreal cy = s.height() / 2.0;
    const qreal d = right ? 2.5 : -2.5;
    QPolygonF arrow;
    arrow << QPointF(cx - d, cy - 5) << QPointF(cx + d, cy) << QPointF(cx - d, cy + 5);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Hex(colour), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(arrow);
}

}  // namespace

void AddCalendarPictures(SkinPainterTable& t)
{
    const QSize tile(24, 20);
    t.Add(QStringLiteral("skin2/activenote/clrweekynormal.bmp"), tile,
          [](QPainter& p, const QSize& s) { p.fillRect(QRect(QPoint(), s), Hex(0xFFFFFF)); });
    t.Add(QStringLiteral("skin2/activenote/clrweekyheadbg.bmp"), tile,
          [](QPainter& p, const QSize& s) { Tile(p, s, 0xF4F0EC, 0xE6DED6, 0); });
    t.Add(QStringLiteral("skin2/activenote/clrdayheadbg.bmp"), tile,
          [](QPainter& p, const QSize& s) { Tile(p, s, 0xF1F6FB, 0xDDE8F3, 0); });
    t.Add(QStringLiteral("skin2/activenote/clrbg.bmp"), tile,
          [](QPainter& p, const QSize& s) { Tile(p, s, 0xFFFFFF, 0xF6F9FC, 0); });
    t.Add(QStringLiteral("skin2/activenote/clrselbg.bmp"), tile,
          [](QPainter& p, const QSize& s) { Tile(p, s, 0xE8F3FE, 0xCFE5FA, 0x8DBBE8); });
    t.Add(QStringLiteral("skin2/activenote/clrseldatebtn.bmp"), QSize(24, 18),
          [](QPainter& p, const QSize& s) { Tile(p, s, 0xFFFFFF, 0xE2EEF9, 0x8DBBE8); });
    t.Add(QStringLiteral("skin2/activenote/clrtodaybg.bmp"), tile,
          [](QPainter& p, const QSize& s) { Tile(p, s, 0xFFF8E1, 0xFDEBB8, 0xF0C36A); });
    t.Add(QStringLiteral("skin2/activenote/clrtodayselbg.bmp"), tile,
          [](QPainter& p, const QSize& s) { Tile(p, s, 0xFFF0C8, 0xF9DA8C, 0xE0A53C); });
    const QSize step(18, 25);
    t.Add(QStringLiteral("skin2/activenote/btn_prev_normal.bmp"), step,
          [](QPainter& p, const QSize& s) { Chevron(p, s, false, 0x5A7A9E); });
    t.Add(QStringLiteral("skin2/activenote/btn_prev_press.bmp"), step, [](QPainter& p, const QSize& s) {
        Tile(p, s, 0xDCEAF7, 0xC8DCF0, 0);
        Chevron(p, s, false, 0x2F5F93);
    });
    t.Add(QStringLiteral("skin2/activenote/btn_next_normal.bmp"), step,
          [](QPainter& p, const QSize& s) { Chevron(p, s, true, 0x5A7A9E); });
    t.Add(QStringLiteral("skin2/activenote/btn_next_press.bmp"), step, [](QPainter& p, const QSize& s) {
        Tile(p, s, 0xDCEAF7, 0xC8DCF0, 0);
        Chevron(p, s, true, 0x2F5F93);
    });
}

}  // namespace SkinPainterFamilies
