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

// The year and month pickers of the memo window: a light face whose fixed
// right end holds a small downward chevron.
void DownPicker(QPainter& p, const QSize& s, bool pressed)
{
    Tile(p, s, pressed ? 0xD7E6F5 : 0xFFFFFF, pressed ? 0xEEF4FA : 0xE9F0F7, pressed ? 0x6F93BA : 0xA9B7C8);
    const qreal cx = s.width() - 10.0;
    const qreal cy = s.height() / 2.0;
    QPolygonF arrow;
    arrow << QPointF(cx - 4, cy - 2) << QPointF(cx, cy + 2) << QPointF(cx + 4, cy - 2);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Hex(0x5A7A9E), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(arrow);
}

// The view switches of the pages: a month grid for the calendar (chart)
// view, lines for the list (grid) view, on the face of the state.
void ViewSwitch(QPainter& p, const QSize& s, bool calendar, int state)
{
    static const unsigned faces[4][3] = {{0xFFFFFF, 0xE6ECF3, 0x9DAFC4},
                                         {0xFFFFFF, 0xEAF4FE, 0x4DA3E8},
                                         {0xD7DFE8, 0xEEF2F6, 0x7F93AB},
                                         {0xDDE8F3, 0xC9DAEC, 0x7F9CC0}};
    Tile(p, s, faces[state][0], faces[state][1], faces[state][2]);
    // The disabled look marks the view that is showing: a deeper glyph.
    const QColor ink = Hex(state == 3 ? 0x2F5F93 : 0x5A7A9E);
    const QRectF box(7, 6, s.width() - 14, s.height() - 12);
    p.setPen(QPen(ink, 1));
    if (calendar) {
        p.drawRect(box);
        for (int i = 1; i < 3; ++i) {
            const qreal x = box.left() + box.width() * i / 3;
            const qreal y = box.top() + box.height() * i / 3;
            p.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
            p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
        }
        return;
    }
    for (int i = 0; i < 4; ++i) {
        const qreal y = box.top() + 1 + i * (box.height() - 2) / 3;
        p.drawLine(QPointF(box.left(), y), QPointF(box.left() + 2, y));
        p.drawLine(QPointF(box.left() + 4, y), QPointF(box.right(), y));
    }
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
    // A day that holds memos: a pale green, deeper under the mouse.
    t.Add(QStringLiteral("skin2/activenote/clrhavenotenormal.bmp"), tile,
          [](QPainter& p, const QSize& s) { Tile(p, s, 0xF3FAF0, 0xE2F2DA, 0xB9DCA8); });
    t.Add(QStringLiteral("skin2/activenote/clrhavenoteon.bmp"), tile,
          [](QPainter& p, const QSize& s) { Tile(p, s, 0xE6F5DF, 0xCDEBC0, 0x86C06C); });
    t.Add(QStringLiteral("skin2/activenote/btn_down_normal.bmp"), QSize(76, 25),
          [](QPainter& p, const QSize& s) { DownPicker(p, s, false); });
    t.Add(QStringLiteral("skin2/activenote/btn_down_press.bmp"), QSize(76, 25),
          [](QPainter& p, const QSize& s) { DownPicker(p, s, true); });
    const char* const states[4] = {"normal", "on", "press", "disable"};
    for (int i = 0; i < 4; ++i) {
        const QString state = QLatin1String(states[i]);
        t.Add(QStringLiteral("skin2/chartmode/chartmode_%1.bmp").arg(state), QSize(28, 25),
              [i](QPainter& p, const QSize& s) { ViewSwitch(p, s, true, i); });
        t.Add(QStringLiteral("skin2/chartmode/gridmode_%1.bmp").arg(state), QSize(27, 25),
              [i](QPainter& p, const QSize& s) { ViewSwitch(p, s, false, i); });
    }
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
