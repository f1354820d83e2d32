/*
 * Draws the pictures of the welcome window, the updater and the payment dialogs, and registers
 * each group through its own Add function. The larger pictures are built in layers from shared
 * helpers: a ground, tile or badge first, then the sign on top, so the order of the calls decides
 * what stays visible. Sizes are mostly fractions of the given picture or rectangle, which lets one
 * painter serve several sizes. The painters keep no state between calls; a guide's look is copied
 * into the lambda that draws it.
 */
#include "SkinPaintKit.h"
#include "SkinPainterFamilies.h"
#include "SkinPainterTable.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

using namespace SkinPaintKit;

namespace SkinPainterFamilies {

namespace {

// A rounded tile in the home tiles' manner: a vertical gradient, a darker
// rim and a soft light on its upper half.
void Tile(QPainter& p, const QRectF& r, unsigned light, unsigned dark, unsigned rim)
{
    GradientBox(p, r, r.width() * 0.2, Hex(light), Hex(dark), Hex(rim));
    p.save();
    // The clip is one pixel smaller than the tile, with a corner radius to match, so the light
    // never spills over the rim. It is undone by restore(), or later drawing would be cut as well.
    p.setClipPath(BoxPath(r.adjusted(1, 1, -1, -1), r.width() * 0.2 - 1));
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0xFFFFFF, 46));
    // The ellipse is as tall as the tile but starts 0.62 of the height above it, so its lower edge
    // lies at 0.38. On a tile of 40 pixels the light ends about 15 pixels down in the middle.
    p.drawEllipse(QRectF(r.left() - r.width() * 0.3, r.top() - r.height() * 0.62, r.width() * 1.6, r.height()));
    p.restore();
}

// A ground shading from top to bottom.
void Ground(QPainter& p, const QSize& s, unsigned top, unsigned bottom)
{
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, Hex(top));
    g.setColorAt(1, Hex(bottom));
    p.fillRect(QRect(QPoint(), s), g);
}

// A round badge lit from its upper left.
void Badge(QPainter& p, const QSize& s, unsigned light, unsigned dark, unsigned rim)
{
    const QRectF r(0.5, 0.5, s.width() - 1, s.height() - 1);
    // The gradient's centre is moved 2 left and 3 up from the badge's middle, which is what makes
    // the light seem to come from that side.
    QRadialGradient g(r.center() + QPointF(-2, -3), r.width() * 0.8);
    g.setColorAt(0, Hex(light));
    g.setColorAt(1, Hex(dark));
    p.setPen(QPen(Hex(rim), 1));
    p.setBrush(g);
    // The disc is drawn a whole pixel inside the picture, leaving room for the soft outer half of
    // the one-pixel rim.
    p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

enum class Guide { Clock, Video, Book, Question };

// The white sign of a guide picture, inside the tile's rectangle.
void GuideSign(QPainter& p, const QRectF& r, Guide sign)
{
    const QColor white = Hex(0xFFFFFF);
    const QPointF c = r.center();
    // The signs are laid out on a grid of 48 units across the tile. In a guide picture the tile is
    // 40 pixels wide, so a unit is 40 / 48 = 0.83 pixels and the clock's radius of 14 units
    // becomes 11.7.
    const qreal u = r.width() / 48.0;
    // Each sign sets its own pens and brushes; the restore() at the end gives the caller its
    // painter back as it was.
    p.save();
    switch (sign) {
    case Guide::Clock: {
        p.setPen(QPen(white, 3 * u));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 14 * u, 14 * u);
        p.setPen(QPen(white, 3 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c, c + QPointF(0, -9 * u));
        p.drawLine(c, c + QPointF(7 * u, 3 * u));
        break;
    }
    case Guide::Video: {
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawRoundedRect(QRectF(c.x() - 16 * u, c.y() - 11 * u, 32 * u, 22 * u), 4 * u, 4 * u);
        p.setBrush(Hex(0xE0453F));
        // The triangle reaches further right than left so that its weight sits in the middle: (-4
        // + 7 - 4) / 3 is about -0.3 units from the centre.
        const QPointF play[] = {c + QPointF(-4 * u, -6 * u), c + QPointF(7 * u, 0), c + QPointF(-4 * u, 6 * u)};
        p.drawPolygon(play, 3);
        break;
    }
    case Guide::Book: {
        p.setPen(QPen(white, 2 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Hex(0xFFFFFF, 220));
        QPainterPath left;
        left.moveTo(c.x(), c.y() - 9 * u);
        left.cubicTo(c.x() - 6 * u, c.y() - 13 * u, c.x() - 12 * u, c.y() - 13 * u, c.x() - 16 * u, c.y() - 11 * u);
        left.lineTo(c.x() - 16 * u, c.y() + 11 * u);
        left.cubicTo(c.x() - 12 * u, c.y() + 9 * u, c.x() - 6 * u, c.y() + 9 * u, c.x(), c.y() + 13 * u);
        left.closeSubpath();
        p.drawPath(left);
        // The right page is the left one mirrored about the spine. Qt applies the last transform
        // first, so x turns into -x and then 2 * c.x() - x: the spine stays put, and the outer
        // edge 16 units left of it lands 16 units right.
        p.drawPath(QTransform().translate(2 * c.x(), 0).scale(-1, 1).map(left));
        p.setPen(QPen(Hex(0x2F8F2A), 1.5 * u));
        // The lines of text are drawn on both pages at once; their outer ends lie one unit higher,
        // following the slope of the pages.
        for (int i = 0; i < 3; ++i) {
            const qreal y = c.y() - 4 * u + i * 5 * u;
            p.drawLine(QPointF(c.x() - 12 * u, y - 1 * u), QPointF(c.x() - 4 * u, y));
            p.drawLine(QPointF(c.x() + 4 * u, y), QPointF(c.x() + 12 * u, y - 1 * u));
        }
        break;
    }
    case Guide::Question: {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(c.x() - 16 * u, c.y() - 14 * u, 32 * u, 24 * u), 7 * u, 7 * u);
        QPainterPath tail;
        tail.moveTo(c.x() - 8 * u, c.y() + 8 * u);
        tail.lineTo(c.x() - 11 * u, c.y() + 16 * u);
        tail.lineTo(c.x() - 1 * u, c.y() + 9 * u);
        tail.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        // The tail overlaps the bubble by up to two units. Joining them with united() keeps that
        // part filled, whereas one path holding both would leave a hole there under the default
        // odd-even fill.
        p.drawPath(bubble.united(tail));
        // The mark is centred in the bubble's body without its tail. The size is cut to a whole
        // number: 20 units at 0.83 pixels give 16.
        CentredText(p, QRectF(c.x() - 16 * u, c.y() - 14 * u, 32 * u, 24 * u), QStringLiteral("?"), int(20 * u), 700,
                    Hex(0xE08A00));
        break;
    }
    }
    p.restore();
}

struct GuideLook {
    const char* name;
    Guide sign;
    unsigned light;
    unsigned dark;
    unsigned rim;
};
// The welcome window's four guides, in their picture names' order.
const GuideLook kGuides[] = {{"syswel1", Guide::Clock, 0x6CB6F5, 0x236FC4, 0x1E5EA6},
                             {"syswel2", Guide::Book, 0x7ED98A, 0x2E9A42, 0x267F36},
                             {"syswel3", Guide::Question, 0xFFC75A, 0xF08C00, 0xC97200},
                             {"syswel5", Guide::Video, 0xF07A6E, 0xC62B1E, 0xA52217}};

// A guide picture; under the mouse the tile lifts: a glow ring around a
// lighter face.
void PaintGuide(QPainter& p, const QSize& s, const GuideLook& g, bool focus)
{
    // The margin of 4 pixels is there for the glow: its line runs 2 pixels outside the tile and is
    // 3 wide, so it reaches 3.5 pixels out and still fits. The tile keeps its place in both
    // states.
    const QRectF r(4, 4, s.width() - 8, s.height() - 8);
    if (focus) {
        p.setPen(QPen(Hex(0x57C7FF, 150), 3));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(-2, -2, 2, 2), r.width() * 0.24, r.width() * 0.24);
    }
    // A factor of 100 leaves the colour unchanged, so the plain state shows the table's own
    // values.
    const QColor light = Hex(g.light).lighter(focus ? 112 : 100);
    const QColor dark = Hex(g.dark).lighter(focus ? 112 : 100);
    // QColor::rgb() carries the alpha in its top byte; the mask cuts it back to the bare RGB
    // number that Tile takes, the same form as in kGuides.
    Tile(p, r, light.rgb() & 0xFFFFFF, dark.rgb() & 0xFFFFFF, g.rim);
    GuideSign(p, r, g.sign);
}

// The small marks before a topic: a flame (a much-read question) and a
// person (the operator's own question).
void PaintHot(QPainter& p, const QSize& s)
{
    Badge(p, s, 0xFF9A5A, 0xE0452A, 0xB8321D);
    const QPointF c(s.width() / 2.0, s.height() / 2.0);
    QPainterPath flame;
    // One closed outline: from the tip down the right side to the base, up the left side, then
    // through a notch back to the tip.
    flame.moveTo(c.x(), c.y() - 5.5);
    flame.cubicTo(c.x() + 5, c.y() - 1, c.x() + 4, c.y() + 5, c.x(), c.y() + 5);
    flame.cubicTo(c.x() - 4, c.y() + 5, c.x() - 4.5, c.y() + 1, c.x() - 2, c.y() - 1.5);
    flame.cubicTo(c.x() - 1.5, c.y() + 0.5, c.x() - 0.5, c.y() + 1, c.x() + 0.2, c.y() + 1);
    flame.cubicTo(c.x() + 1, c.y() - 1.5, c.x() + 0.5, c.y() - 3.5, c.x(), c.y() - 5.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0xFFF1CE));
    p.drawPath(flame);
}

void PaintMine(QPainter& p, const QSize& s)
{
    Badge(p, s, 0x6CB6F5, 0x236FC4, 0x1E5EA6);
    const QPointF c(s.width() / 2.0, s.height() / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0xFFFFFF));
    p.drawEllipse(QPointF(c.x(), c.y() - 2.2), 2.6, 2.6);
    QPainterPath body;
    body.moveTo(c.x() - 4.6, c.y() + 5);
    // The shoulders' highest point is 0.25 * 5 + 0.75 * 0.8 = 1.85 below the centre, while the
    // head ends at 0.4, so a narrow gap of the badge keeps them apart.
    body.cubicTo(c.x() - 4.6, c.y() + 0.8, c.x() + 4.6, c.y() + 0.8, c.x() + 4.6, c.y() + 5);
    body.closeSubpath();
    p.drawPath(body);
}

// The ribbon over a new function's tile.
void PaintNew(QPainter& p, const QSize& s)
{
    GradientBox(p, QRectF(0, 0, s.width(), s.height()), 3, Hex(0x6CD07A), Hex(0x2E9A42), Hex(0x267F36));
    CentredText(p, QRectF(0, 0, s.width(), s.height()), QStringLiteral("NEW"), 8, 700, Hex(0xFFFFFF));
}

// The updater's left picture: a light panel with a rising arrow on a blue
// disc and a progress track under it.
void PaintUpgradeLeft(QPainter& p, const QSize& s)
{
    const qreal w = s.width();
    const qreal h = s.height();
    Ground(p, s, 0xF3F8FE, 0xDCEAF8);
    p.setPen(QPen(Hex(0xC3D6EA), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));

    const QPointF c(w / 2, h * 0.38);
    // The disc is sized from the width alone, so it stays round whatever the height. At 120 wide
    // the radius is 38.4, and the pale halo adds 8 on each side.
    const qreal radius = w * 0.32;
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0xFFFFFF, 140));
    p.drawEllipse(c, radius + 8, radius + 8);
    QRadialGradient disc(c + QPointF(-radius * 0.3, -radius * 0.4), radius * 1.6);
    disc.setColorAt(0, Hex(0x6CB6F5));
    disc.setColorAt(1, Hex(0x1F5FAE));
    p.setPen(QPen(Hex(0x1B528F), 1));
    p.setBrush(disc);
    p.drawEllipse(c, radius, radius);
    const qreal a = radius * 0.55;
    // The points go clockwise from the tip: right barb, down the shaft, up its other side to the
    // left barb. All are multiples of a, so the arrow grows with the disc.
    const QPointF arrow[] = {{c.x(), c.y() - a},           {c.x() + a * 0.85, c.y() - a * 0.05},
                             {c.x() + a * 0.35, c.y() - a * 0.05}, {c.x() + a * 0.35, c.y() + a * 0.8},
                             {c.x() - a * 0.35, c.y() + a * 0.8},  {c.x() - a * 0.35, c.y() - a * 0.05},
                             {c.x() - a * 0.85, c.y() - a * 0.05}};
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0xFFFFFF));
    p.drawPolygon(arrow, 7);

    const QRectF track(w * 0.15, h * 0.72, w * 0.7, 8);
    GradientBox(p, track, 4, Hex(0xE4ECF5), Hex(0xF6F9FC), Hex(0xB9CBE0));
    // The filled part is laid over the track with the same top and height. It is a fixed 62
    // percent, 52 of 84 pixels at a width of 120, and shows no real progress.
    GradientBox(p, QRectF(track.left(), track.top(), track.width() * 0.62, track.height()), 4, Hex(0x74BAF5),
                Hex(0x2F7FCF), Hex(0x2A6CB0));
    p.setBrush(Hex(0x9DB7D3));
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(w / 2 - 12 + i * 12, h * 0.84), 2.5, 2.5);
}

// The head of the barcode cashier and its binding dialog: a light band
// with the payment sign, a phone showing a barcode under a scan line.
void PaintPaymentTitle(QPainter& p, const QSize& s)
{
    const qreal w = s.width();
    const qreal h = s.height();
    Ground(p, s, 0xF7FAFE, 0xE1ECF7);
    HLine(p, 0, int(w) - 1, int(h) - 1, Hex(0xBBD0E6));

    // The tile's side follows from the band's height, 48 at a height of 58 and 31 at 41. The phone
    // and its screen are fractions of that side, so the same painter fits both title pictures.
    const qreal side = h - 10;
    const QRectF tile(6, 5, side, side);
    Tile(p, tile, 0x4C9BE6, 0x1F5FAE, 0x1B528F);
    const QRectF phone(tile.center().x() - side * 0.22, tile.top() + side * 0.14, side * 0.44, side * 0.72);
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0xFFFFFF));
    p.drawRoundedRect(phone, side * 0.06, side * 0.06);
    const QRectF screen = phone.adjusted(side * 0.05, side * 0.09, -side * 0.05, -side * 0.12);
    static const int bars[] = {1, 2, 1, 1, 2, 1, 2};
    qreal x = screen.left();
    const qreal unit = screen.width() / 13.0;
    for (int b : bars) {
        p.fillRect(QRectF(x, screen.top(), b * unit, screen.height()), Hex(0x22344C));
        x += (b + 1) * unit;
    }
    // The scan line comes after the bars so that it crosses over them, and it sticks out of the
    // phone by 0.08 of the side at either end.
    p.fillRect(QRectF(phone.left() - side * 0.08, screen.center().y() - 0.75, phone.width() + side * 0.16, 1.5),
               Hex(0xE04040));

    // A faint run of barcode marks fills the rest of the band.
    for (qreal bx = tile.right() + 14; bx < w - 10; bx += 9)
        p.fillRect(QRectF(bx, h * 0.35, (int(bx) % 3 == 0) ? 2 : 1, h * 0.3), Hex(0x9DB7D3, 70));
}

}  // namespace

void AddWelcomePictures(SkinPainterTable& t)
{
    for (const GuideLook& g : kGuides) {
        const QString stem = QStringLiteral("skin2/welcome/") + QLatin1String(g.name);
        // The plain and the "_focus" picture share one painter and one size, so swapping them
        // under the mouse moves nothing.
        t.Add(stem + QStringLiteral(".bmp"), QSize(48, 48),
              [g](QPainter& p, const QSize& s) { PaintGuide(p, s, g, false); });
        t.Add(stem + QStringLiteral("_focus.bmp"), QSize(48, 48),
              [g](QPainter& p, const QSize& s) { PaintGuide(p, s, g, true); });
    }
    t.Add(QStringLiteral("skin2/welcome/hot.bmp"), QSize(16, 16), PaintHot);
    t.Add(QStringLiteral("skin2/welcome/my.bmp"), QSize(16, 16), PaintMine);
    t.Add(QStringLiteral("skin2/welcome/new.bmp"), QSize(22, 12), PaintNew);
}

void AddUpgradePictures(SkinPainterTable& t)
{
    t.Add(QStringLiteral("skin2/upgradeleft.jpg"), QSize(120, 215), PaintUpgradeLeft);
}

void AddPaymentPictures(SkinPainterTable& t)
{
    // At the sizes the two dialogs show them.
    t.Add(QStringLiteral("skin2/alipay/alipay_title.bmp"), QSize(454, 58), PaintPaymentTitle);
    // The smaller band uses the same painter, which works everything out from the size it is
    // given.
    t.Add(QStringLiteral("skin2/alipay/alipay_title_70.bmp"), QSize(168, 41), PaintPaymentTitle);
}

}  // namespace SkinPainterFamilies
