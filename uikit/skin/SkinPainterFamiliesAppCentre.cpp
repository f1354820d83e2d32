#include "CoolScrollRegions.h"
#include "SkinPaintKit.h"
#include "SkinPainterFamilies.h"
#include "SkinPainterTable.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace SkinPaintKit;
namespace CR = CoolScrollRegions;

namespace SkinPainterFamilies {

namespace {

struct Look {
    unsigned top;
    unsigned bottom;
    unsigned border;
};

// Light faces for normal, hot and pressed pieces of the scroll bar.
constexpr Look kBarLooks[3] = {{0xF7FAFD, 0xE3EBF4, 0xB9C8D9}, {0xFFFFFF, 0xDCEBFA, 0x6FA8DC}, {0xCFE0F2, 0xE4EEF8, 0x4F86BF}};
constexpr unsigned kTrack[3] = {0xF2F5F9, 0xE9EFF6, 0xE9EFF6};
constexpr unsigned kArrowInk = 0x4D6582;

void Triangle(QPainter& p, const QRect& r, int direction)
{
    // direction: 0 up, 1 down, 2 left, 3 right
    const qreal cx = r.x() + r.width() / 2.0;
    const qreal cy = r.y() + r.height() / 2.0;
    QPainterPath t;
    switch (direction) {
    case 0: t.moveTo(cx - 3.5, cy + 2); t.lineTo(cx + 3.5, cy + 2); t.lineTo(cx, cy - 2); break;
    case 1: t.moveTo(cx - 3.5, cy - 2); t.lineTo(cx + 3.5, cy - 2); t.lineTo(cx, cy + 2); break;
    case 2: t.moveTo(cx + 2, cy - 3.5); t.lineTo(cx + 2, cy + 3.5); t.lineTo(cx - 2, cy); break;
    default: t.moveTo(cx - 2, cy - 3.5); t.lineTo(cx - 2, cy + 3.5); t.lineTo(cx + 2, cy); break;
    }
    t.closeSubpath();
    p.fillPath(t, Hex(kArrowInk));
}

void Face(QPainter& p, const QRect& r, const Look& look, qreal radius = 2)
{
    GradientBox(p, QRectF(r), radius, Hex(look.top), Hex(look.bottom), Hex(look.border));
}

// Every region of the scroll bar picture at the place the bar copies it
// from: arrows and page areas per look, the thumbs, the sizing corner.
void PaintCoolScroll(QPainter& p, const QSize& size)
{
    // No key colour anywhere: every region is copied as it is.
    p.fillRect(QRect(QPoint(), size), Hex(kTrack[0]));
    // The horizontal thumbs share columns with the vertical arrows; the
    // vertical bar, the one the pages use, is drawn last and wins.
    for (int s = 0; s < 3; ++s) {
        const QRect hThumb(54, 19 * s, 18, 18);
        Face(p, hThumb.adjusted(0, 1, 0, -1), kBarLooks[s], 3);
    }
    for (CR::Bar bar : {CR::Horizontal, CR::Vertical}) {
        const bool vertical = bar == CR::Vertical;
        for (int s = 0; s < 3; ++s) {
            const auto state = CR::State(s);
            Face(p, CR::Source(bar, state, CR::ArrowStart), kBarLooks[s]);
            Triangle(p, CR::Source(bar, state, CR::ArrowStart), vertical ? 0 : 2);
            Face(p, CR::Source(bar, state, CR::ArrowEnd), kBarLooks[s]);
            Triangle(p, CR::Source(bar, state, CR::ArrowEnd), vertical ? 1 : 3);
            p.fillRect(CR::Source(bar, state, CR::PageStart), Hex(kTrack[s]));
        }
    }
    // The vertical thumb: one rounded face whose middle rows repeat.
    Face(p, QRect(105, 0, 15, 14).adjusted(1, 0, -1, 0), kBarLooks[0], 3);
    p.fillRect(CR::kCorner, Hex(0xF2F5F9));
}

// The two-state look of the application centre's filter buttons.
void PaintFilterButton(QPainter& p, const QSize& s, bool on)
{
    const QRect r(0, 0, s.width(), s.height());
    if (on)
        GradientBox(p, QRectF(r), 3, Hex(0xFFFFFF), Hex(0xD6E9FB), Hex(0x5AA2E0));
    else
        GradientBox(p, QRectF(r), 3, Hex(0xF3F8FE), Hex(0xDCE9F6), Hex(0x8FB2D6));
}

// The tile's command buttons: add (blue), stop (grey-blue), start (green),
// each normal, on, press and disable.
struct TileButton {
    const char* stem;
    Look looks[4];
};
const TileButton kTileButtons[] = {
    {"skin2/btn_add_",
     {{0xF3F9FF, 0xCFE5FA, 0x6E9FD4}, {0xFFFFFF, 0xDDEFFF, 0x3C9BE6}, {0xC5DDF4, 0xE2EFFB, 0x4A7FBD},
      {0xF4F4F4, 0xEBEBEB, 0xC9C9C9}}},
    {"skin2/btn_stop_",
     {{0xFFFFFF, 0xE6ECF3, 0x9DAFC4}, {0xFFFFFF, 0xEAF4FE, 0x4DA3E8}, {0xD7DFE8, 0xEEF2F6, 0x7F93AB},
      {0xF4F4F4, 0xEBEBEB, 0xCFCFCF}}},
    {"skin2/btn_start_",
     {{0xF4FFF2, 0xD3F0CC, 0x6FB865}, {0xFFFFFF, 0xDFF7D9, 0x4FA844}, {0xC6E8BF, 0xE3F5DF, 0x3F8E36},
      {0xF4F4F4, 0xEBEBEB, 0xCFCFCF}}},
};
const char* const kStates[4] = {"normal", "on", "press", "disable"};

void PaintStar(QPainter& p, const QSize& s, unsigned fill, unsigned line)
{
    const qreal cx = s.width() / 2.0;
    const qreal cy = s.height() / 2.0 + 0.5;
    const qreal outer = s.width() / 2.0;
    const qreal inner = outer * 0.45;
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 ? inner : outer;
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(cx + r * std::cos(a), cy + r * std::sin(a));
        i ? star.lineTo(pt) : star.moveTo(pt);
    }
    star.closeSubpath();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(star, Hex(fill));
    p.setPen(QPen(Hex(line), 0.8));
    p.drawPath(star);
}

}  // namespace

void AddAppCentrePictures(SkinPainterTable& t)
{
    t.Add(QStringLiteral("skin2/coolsb.bmp"), QSize(CR::kPictureWidth, CR::kPictureHeight), PaintCoolScroll);
    t.Add(QStringLiteral("skin2/app_btn_normal.bmp"), QSize(70, 24),
          [](QPainter& p, const QSize& s) { PaintFilterButton(p, s, false); });
    t.Add(QStringLiteral("skin2/app_btn_on.bmp"), QSize(70, 24),
          [](QPainter& p, const QSize& s) { PaintFilterButton(p, s, true); });
    // The search frame around the edit and its button: 30-pixel ends.
    t.Add(QStringLiteral("skin2/app_search.bmp"), QSize(80, 22), [](QPainter& p, const QSize& s) {
        GradientBox(p, QRectF(0, 0, s.width(), s.height()), 3, Hex(0xFFFFFF), Hex(0xFFFFFF), Hex(0x9FB8D3));
        const qreal cx = s.width() - 12;
        const qreal cy = 10;
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Hex(0x5D7FA6), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(cx - 1, cy - 1), 4, 4);
        p.drawLine(QPointF(cx + 2, cy + 2), QPointF(cx + 5, cy + 5));
    });
    for (const TileButton& b : kTileButtons)
        for (int i = 0; i < 4; ++i) {
            const Look look = b.looks[i];
            t.Add(QString::fromLatin1(b.stem) + QLatin1String(kStates[i]) + QStringLiteral(".bmp"), QSize(60, 24),
                  [look](QPainter& p, const QSize& s) { Face(p, QRect(QPoint(), s), look, 3); });
        }
    t.Add(QStringLiteral("skin2/grade_gray.bmp"), QSize(9, 12),
          [](QPainter& p, const QSize& s) { PaintStar(p, s, 0xDADDE2, 0xB8BDC6); });
    t.Add(QStringLiteral("skin2/grade_full.bmp"), QSize(9, 12),
          [](QPainter& p, const QSize& s) { PaintStar(p, s, 0xFFB321, 0xE08A00); });
}

}  // namespace SkinPainterFamilies
