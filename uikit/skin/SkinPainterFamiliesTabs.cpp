/*
 * Registers the pictures of a tab bar: the strip, the tabs in four looks, the close mark and the
 * two scroll buttons. The strip and the tabs have the same height and share one line colour, so
 * that they join when laid side by side. The BMP entries name the matte their soft edges are
 * blended with, while the PNG buttons keep real alpha and need none.
 */
#include "SkinPainterFamilies.h"
#include "SkinPaintKit.h"
#include "SkinPainterTable.h"

#include <QPainter>
#include <QPen>

using namespace SkinPaintKit;

namespace SkinPainterFamilies {

namespace {

// PaintTabBack shades the strip with the first two colours; the line colour is used again by
// PaintTab, so a closed tab carries on the strip's bottom line unbroken.
constexpr unsigned kStripTop = 0xDCEAF8;
constexpr unsigned kStripBottom = 0xC9DDF2;
constexpr unsigned kStripLine = 0x8EB0D6;

// The strip under the tabs; its bottom line joins the selected tab.
void PaintTabBack(QPainter& p, const QSize& s)
{
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, Hex(kStripTop));
    g.setColorAt(1, Hex(kStripBottom));
    p.fillRect(QRect(QPoint(), s), g);
    HLine(p, 0, s.width() - 1, s.height() - 1, Hex(kStripLine));
}

struct TabLook {
    unsigned top;
    unsigned bottom;
    unsigned border;
    bool open;  // the selected tab is open towards the page below
};

void PaintTab(QPainter& p, const QSize& s, const TabLook& look)
{
    // An open tab is made 4 pixels too tall: at a height of 27 its box runs from 3 to 31, so the
    // lower rim falls outside the picture and is cut off. A closed one ends at 27.
    const QRectF r(2, 3, s.width() - 4, s.height() - 3 + (look.open ? 4 : 0));
    GradientBox(p, r, 4, Hex(look.top), Hex(look.bottom), Hex(look.border), TopLeft | TopRight);
    // This comes after the box, which would otherwise cover the line.
    if (!look.open)
        HLine(p, 0, s.width() - 1, s.height() - 1, Hex(kStripLine));
    HLine(p, 5, s.width() - 6, 4, Hex(0xFFFFFF, 170));
}

void PaintArrow(QPainter& p, const QSize& s, bool hover)
{
    const QRectF r(0.5, 0.5, s.width() - 1, s.height() - 1);
    GradientBox(p, r, 3, hover ? Hex(0xFFFFFF) : Hex(0xF3F8FD), hover ? Hex(0xDDEEFD) : Hex(0xD9E7F5),
                hover ? Hex(0x3C9BE6) : Hex(0x8EB0D6));
    const QPointF m = r.center();
    // The tip is on the left; the right button is the same drawing mirrored.
    const QPointF tri[] = {{m.x() + 2, m.y() - 4}, {m.x() + 2, m.y() + 4}, {m.x() - 2.5, m.y()}};
    p.setPen(Qt::NoPen);
    p.setBrush(hover ? Hex(0x1F5FAE) : Hex(0x4A607E));
    p.drawPolygon(tri, 3);
}

}  // namespace

void AddTabPictures(SkinPainterTable& t)
{
    // This is the middle of the strip's gradient: for red, 0xDC and 0xC9 average 210.5, which
    // gives 0xD3. Soft tab corners blended with it suit the strip at either end.
    const COLORREF strip = Ref(0xD3E4F5);
    t.Add(QStringLiteral("skin2/tab_back.bmp"), QSize(10, 27), PaintTabBack, SkinColor::kMagenta, strip);
    const TabLook normal{0xEEF4FA, 0xD9E6F3, 0x9DB8D7, false};
    const TabLook on{0xFFFFFF, 0xE4F0FC, 0x6FA3D8, false};
    const TabLook press{0xFFFFFF, 0xFFFFFF, 0x7FA4CF, true};
    const TabLook press2{0xFFFFFF, 0xF7FBFF, 0x7FA4CF, true};
    const std::pair<const char*, TabLook> tabs[] = {
        {"tab_normal", normal}, {"tab_on", on}, {"tab_press", press}, {"tab_press2", press2}};
    for (const auto& [name, look] : tabs) {
        // A structured binding can't be captured by a lambda before C++20, hence the named copy.
        const TabLook l = look;
        t.Add(QStringLiteral("skin2/%1.bmp").arg(QLatin1String(name)), QSize(102, 27),
              [l](QPainter& p, const QSize& s) { PaintTab(p, s, l); }, SkinColor::kMagenta, strip);
    }
    for (int hover = 0; hover < 2; ++hover)
        t.Add(QStringLiteral("skin2/tab_closeicon_%1.bmp").arg(hover ? QStringLiteral("on") : QStringLiteral("normal")),
              QSize(9, 9),
              [hover](QPainter& p, const QSize& s) {
                  // The disc goes down first, as the white cross has to lie on top of it.
                  if (hover) {
                      p.setPen(Qt::NoPen);
                      p.setBrush(Hex(0xE0453F));
                      p.drawEllipse(QRectF(0, 0, s.width(), s.height()));
                  }
                  p.setPen(QPen(hover ? Hex(0xFFFFFF) : Hex(0x6A7C94), 1.3, Qt::SolidLine, Qt::RoundCap));
                  p.drawLine(QPointF(2.5, 2.5), QPointF(6.5, 6.5));
                  p.drawLine(QPointF(2.5, 6.5), QPointF(6.5, 2.5));
              },
              SkinColor::kMagenta, Ref(0xFFFFFF));
    for (int hover = 0; hover < 2; ++hover) {
        const QString state = hover ? QStringLiteral("on") : QStringLiteral("normal");
        t.Add(QStringLiteral("skin2/tab_leftbtn_%1.png").arg(state), QSize(16, 16),
              [hover](QPainter& p, const QSize& s) { PaintArrow(p, s, hover); });
        // Mirrored hands its own painter and size to the inner lambda, so PaintArrow must draw
        // with those and not with the outer pair.
        t.Add(QStringLiteral("skin2/tab_rightbtn_%1.png").arg(state), QSize(16, 16),
              [hover](QPainter& p, const QSize& s) { Mirrored(p, s, [hover](QPainter& q, const QSize& z) {
                  PaintArrow(q, z, hover);
              }); });
    }
}

}  // namespace SkinPainterFamilies
