// The frame pictures of the avatar store (\Skin2\headpic\…): the avatar
// dialog's band pieces, the picture-area frame and the preview panel.
#include "UsersPictures.h"

#include <SkinPaintKit.h>
#include <SkinPainterTable.h>

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

using namespace SkinPaintKit;

namespace UsersPictures {

namespace {

constexpr unsigned kLine = 0xA9C3E0;
constexpr unsigned kBandTop = 0xF3F8FE;
constexpr unsigned kBandBottom = 0xDCE9F7;
constexpr unsigned kBack = 0xF7FCFF;

void band(QPainter& p, const QSize& s, bool topLine, bool bottomLine)
{
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, Hex(kBandTop));
    g.setColorAt(1, Hex(kBandBottom));
    p.fillRect(QRect(QPoint(0, 0), s), g);
    if (topLine)
        HLine(p, 0, s.width() - 1, 0, Hex(kLine));
    if (bottomLine)
        HLine(p, 0, s.width() - 1, s.height() - 1, Hex(kLine));
}

void plain(QPainter& p, const QSize& s, unsigned rgb) { p.fillRect(QRect(QPoint(0, 0), s), Hex(rgb)); }

// A corner of the picture-area frame: band or plain, its outer side lines
// and a rounded outer corner.
void frameCorner(QPainter& p, const QSize& s, bool top, bool left)
{
    const QRectF r(left ? 0 : -8, top ? 0 : -8, s.width() + 8, s.height() + 8);
    const unsigned corner = top ? (left ? TopLeft : TopRight) : (left ? BottomLeft : BottomRight);
    if (top)
        GradientBox(p, r.adjusted(0, 0, 0, -8 - 1), 4, Hex(kBandTop), Hex(kBandBottom), Hex(kLine), corner);
    else
        GradientBox(p, r, 4, Hex(0xFFFFFF), Hex(0xFFFFFF), Hex(kLine), corner);
    if (top)
        HLine(p, 0, s.width() - 1, s.height() - 1, Hex(kLine));
}

// The preview panel: a soft box with the slot of the small picture.
void preview(QPainter& p, const QSize& s)
{
    GradientBox(p, QRectF(0, 0, s.width(), s.height()), 4, Hex(0xFFFFFF), Hex(0xEEF5FC), Hex(kLine));
    p.setPen(QPen(Hex(0xC9DAEC), 1));
    p.setBrush(Hex(0xFFFFFF));
    p.drawRect(QRectF(7.5, 7.5, 43, 43));
}

}  // namespace

void AddHeadPicPictures(SkinPainterTable& t)
{
    const COLORREF matte = Ref(kBack);
    const auto add = [&](const char* name, QSize size, SkinPainterTable::Paint paint) {
        t.Add(QStringLiteral("skin2/headpic/%1.bmp").arg(QLatin1String(name)).toLower(), size, std::move(paint),
              SkinColor::kMagenta, matte);
    };
    // The dialog's band under its title and the strip above its buttons.
    add("BackTL", QSize(6, 60), [](QPainter& p, const QSize& s) { band(p, s, false, true); });
    add("BackTM", QSize(1, 60), [](QPainter& p, const QSize& s) { band(p, s, false, true); });
    add("BackTR", QSize(6, 60), [](QPainter& p, const QSize& s) { band(p, s, false, true); });
    add("BackBL", QSize(6, 20), [](QPainter& p, const QSize& s) { plain(p, s, kBack); });
    add("BackBM", QSize(1, 20), [](QPainter& p, const QSize& s) { plain(p, s, kBack); });
    add("BackBR", QSize(6, 20), [](QPainter& p, const QSize& s) { plain(p, s, kBack); });
    add("BaceLine", QSize(1, 2), [](QPainter& p, const QSize& s) {
        HLine(p, 0, s.width() - 1, 0, Hex(0xD6E4F2));
        HLine(p, 0, s.width() - 1, 1, Hex(0xFFFFFF));
    });
    add("BackCenter", QSize(8, 8), [](QPainter& p, const QSize& s) { plain(p, s, kBack); });
    add("preview", QSize(60, 180), preview);
    // The frame around the picture area: a 24-pixel header band, 1-pixel
    // sides, a 6-pixel foot, a white inside.
    add("HeadTL", QSize(6, 24), [](QPainter& p, const QSize& s) { frameCorner(p, s, true, true); });
    add("HeadTM", QSize(8, 24), [](QPainter& p, const QSize& s) { band(p, s, true, true); });
    add("HeadTR", QSize(6, 24), [](QPainter& p, const QSize& s) { frameCorner(p, s, true, false); });
    add("HeadBL", QSize(6, 6), [](QPainter& p, const QSize& s) { frameCorner(p, s, false, true); });
    add("HeadBM", QSize(8, 6), [](QPainter& p, const QSize& s) {
        plain(p, s, 0xFFFFFF);
        HLine(p, 0, s.width() - 1, s.height() - 1, Hex(kLine));
    });
    add("HeadBR", QSize(6, 6), [](QPainter& p, const QSize& s) { frameCorner(p, s, false, false); });
    add("HeadLine", QSize(1, 8), [](QPainter& p, const QSize& s) { plain(p, s, kLine); });
    add("HeadBack", QSize(8, 8), [](QPainter& p, const QSize& s) { plain(p, s, 0xFFFFFF); });
    // The chosen tab of the avatar dialog.
    add("titletab", QSize(69, 26), [](QPainter& p, const QSize& s) {
        GradientBox(p, QRectF(0, 0, s.width(), s.height() + 4), 4, Hex(0xFFFFFF), Hex(kBandTop), Hex(kLine),
                    TopLeft | TopRight);
    });
    add("Title", QSize(80, 24), [](QPainter& p, const QSize& s) { band(p, s, true, true); });
}

}  // namespace UsersPictures
