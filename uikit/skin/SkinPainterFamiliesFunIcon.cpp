#include "SkinPaintKit.h"
#include "SkinPainterFamilies.h"
#include "SkinPainterTable.h"

#include <QPainter>
#include <QPainterPath>

using namespace SkinPaintKit;

namespace SkinPainterFamilies {

namespace {

// The rounded frame behind a function icon and its name.
void PaintIconFrame(QPainter& p, const QSize& s, unsigned fill, unsigned border)
{
    p.setPen(Hex(border));
    p.setBrush(Hex(fill));
    p.drawRoundedRect(QRectF(0.5, 0.5, s.width() - 1, s.height() - 1), 5, 5);
}

// The manage-mode badge: a green tick (kept on the home page) or a grey
// minus (taken off).
void PaintBadge(QPainter& p, const QSize& s, bool on)
{
    const QRectF r(1, 1, s.width() - 2, s.height() - 2);
    p.setPen(QPen(Hex(on ? 0x2F8F2A : 0x8A8F96), 1));
    p.setBrush(Hex(on ? 0x52B848 : 0xB4B9C0));
    p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF c = r.center();
    if (on)
        p.drawPolyline(QPolygonF({{c.x() - 5, c.y()}, {c.x() - 1.5, c.y() + 3.5}, {c.x() + 5, c.y() - 3.5}}));
    else
        p.drawLine(QPointF(c.x() - 5, c.y()), QPointF(c.x() + 5, c.y()));
}

// The side panel's expand button: a chevron in a small rounded box,
// pointing up while the group is expanded (a click collapses it).
void PaintExpand(QPainter& p, const QSize& s, bool up, bool on)
{
    p.setPen(Hex(on ? 0x6C9FD6 : 0xB6CBE2));
    p.setBrush(Hex(on ? 0xE3F0FD : 0xFFFFFF));
    p.drawRoundedRect(QRectF(0.5, 0.5, s.width() - 1, s.height() - 1), 3, 3);
    p.setPen(QPen(Hex(0x4A74A8), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF c(s.width() / 2.0, s.height() / 2.0);
    const qreal d = up ? -2 : 2;
    p.drawPolyline(QPolygonF({{c.x() - 4, c.y() - d}, {c.x(), c.y() + d}, {c.x() + 4, c.y() - d}}));
}

}  // namespace

void AddFunIconPictures(SkinPainterTable& t)
{
    // The frames are the icon grown 16 pixels left and right, 10 up and 22
    // down: 80 x 80 around a 48-pixel icon.
    t.Add(QStringLiteral("skin2/funicon/selected.png"), QSize(80, 80),
          [](QPainter& p, const QSize& s) { PaintIconFrame(p, s, 0xE3F0FD, 0xA9CBEE); });
    t.Add(QStringLiteral("skin2/funicon/select_gray.bmp"), QSize(80, 80),
          [](QPainter& p, const QSize& s) { PaintIconFrame(p, s, 0xF1F2F4, 0xC6CAD0); });
    t.Add(QStringLiteral("skin2/funicon/mng_start.bmp"), QSize(22, 22),
          [](QPainter& p, const QSize& s) { PaintBadge(p, s, true); });
    t.Add(QStringLiteral("skin2/funicon/mng_stop.bmp"), QSize(22, 22),
          [](QPainter& p, const QSize& s) { PaintBadge(p, s, false); });
    for (const bool up : {true, false})
        for (const bool on : {false, true})
            t.Add(QStringLiteral("skin2/expand_%1_%2.bmp")
                      .arg(up ? QStringLiteral("up") : QStringLiteral("down"),
                           on ? QStringLiteral("on") : QStringLiteral("normal")),
                  QSize(16, 16), [up, on](QPainter& p, const QSize& s) { PaintExpand(p, s, up, on); });
}

}  // namespace SkinPainterFamilies
