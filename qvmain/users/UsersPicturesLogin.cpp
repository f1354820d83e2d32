// The login dialog's own pictures: the frame in three pieces (the left one
// doubling as the brand picture), the avatar frame and the login button.
#include "UsersPictures.h"

#include <SkinFont.h>
#include <SkinPaintKit.h>
#include <SkinPainterTable.h>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

using namespace SkinPaintKit;

namespace UsersPictures {

namespace {

// Shared by the three frame pieces and by panelGradient(), so their shading and their top and
// bottom lines meet where the pieces join.
constexpr int kHeight = 253;
constexpr unsigned kFrameLine = 0x7EA3CC;
constexpr unsigned kPanelTop = 0xE9F2FC;
constexpr unsigned kPanelBottom = 0xFAFDFF;
constexpr unsigned kBrandTop = 0x1B5FB4;
constexpr unsigned kBrandBottom = 0x3C8EE0;
constexpr qreal kRadius = 6;

// Runs from 0 to kHeight in picture coordinates, not over the shape being filled. A given row
// therefore gets the same colour in panel() and in loginMiddle(), and the joints between the
// pieces don't show.
QLinearGradient panelGradient()
{
    QLinearGradient g(0, 0, 0, kHeight);
    g.setColorAt(0, Hex(kPanelTop));
    g.setColorAt(1, Hex(kPanelBottom));
    return g;
}

// The right-hand panel behind the fields, with its frame line; corners
// names the rounded ones.
void panel(QPainter& p, const QRectF& r, unsigned corners)
{
    // The half-pixel inset puts the 1-pixel pen on pixel centres; on whole coordinates an
    // antialiased line would smear over two pixels.
    const QPainterPath outline = BoxPath(r.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, corners);
    p.setPen(QPen(Hex(kFrameLine), 1));
    p.setBrush(panelGradient());
    p.drawPath(outline);
}

// A balance on a post, the mark of the program, in the square.
void balanceMark(QPainter& p, const QRectF& r)
{
    GradientBox(p, r, 9, Hex(0xFFFFFF), Hex(0xE4EFFB), Hex(0xFFFFFF, 0));
    const QColor ink = Hex(0x2367BD);
    const qreal cx = r.center().x();
    // The mark is laid out on a grid of 44 units, so every offset and pen width is a multiple of
    // u. In the 44-pixel square that loginLeft() passes, u is 1; in an 88-pixel one it would be 2
    // and the post 4.8 pixels wide.
    const qreal u = r.width() / 44.0;
    p.setPen(QPen(ink, 2.4 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(cx, r.top() + 9 * u), QPointF(cx, r.top() + 34 * u));
    p.drawLine(QPointF(cx - 11 * u, r.top() + 35 * u), QPointF(cx + 11 * u, r.top() + 35 * u));
    p.drawLine(QPointF(cx - 13 * u, r.top() + 13 * u), QPointF(cx + 13 * u, r.top() + 13 * u));
    p.setPen(QPen(ink, 1.4 * u));
    // One pan hangs from each end of the beam, which reaches 13 units to either side of the post.
    for (const qreal side : {-13.0, 13.0}) {
        const QPointF top(cx + side * u, r.top() + 13 * u);
        p.drawLine(top, QPointF(top.x() - 5 * u, r.top() + 24 * u));
        p.drawLine(top, QPointF(top.x() + 5 * u, r.top() + 24 * u));
        QPainterPath pan;
        pan.moveTo(top.x() - 7 * u, r.top() + 24 * u);
        // The arc's box spans 19 to 29 units, so its middle lies at 24, where the path starts.
        // From 180 degrees a sweep of another 180 runs through the bottom to the right end, and
        // closing the path draws the flat rim.
        pan.arcTo(QRectF(top.x() - 7 * u, r.top() + 19 * u, 14 * u, 10 * u), 180, 180);
        pan.closeSubpath();
        p.setBrush(Hex(0x5FA3EA));
        p.drawPath(pan);
        p.setBrush(Qt::NoBrush);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(QPointF(cx, r.top() + 9 * u), 2.2 * u, 2.2 * u);
}

// The point is the left end of the text's baseline, not its top corner. The painter keeps the font
// and pen set here, so a caller that draws shapes afterwards has to set its own pen.
void text(QPainter& p, const QPointF& at, const QString& s, int pixels, int weight, const QColor& c)
{
    p.setFont(SkinFont::Make(QStringLiteral("微软雅黑"), pixels, weight));
    p.setPen(c);
    p.drawText(at, s);
}

// The left piece: the brand picture on a curved blue field, the panel's
// background on its right, where the field captions stand.
void loginLeft(QPainter& p, const QSize& s)
{
    const QRectF all(0, 0, s.width(), s.height());
    // Reaches 12 pixels past the right edge, so the outline's right side falls outside the picture
    // and no line shows where the middle piece follows.
    panel(p, all.adjusted(0, 0, kRadius * 2, 0), TopLeft | BottomLeft);

    QPainterPath field;
    field.moveTo(1, 1);
    field.lineTo(300, 1);
    field.cubicTo(QPointF(262, 80), QPointF(300, 170), QPointF(276, s.height() - 1));
    field.lineTo(1, s.height() - 1);
    field.closeSubpath();
    p.save();
    // One pixel inside the outline, with a radius one smaller, so the blue field leaves the frame
    // line visible along the rounded corners too.
    p.setClipPath(BoxPath(all.adjusted(1, 1, 0, -1), kRadius - 1, TopLeft | BottomLeft));
    QLinearGradient g(0, 0, 120, s.height());
    g.setColorAt(0, Hex(kBrandTop));
    g.setColorAt(1, Hex(kBrandBottom));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(field);
    // Soft rings, and a light seam along the curve.
    p.setClipPath(field, Qt::IntersectClip);
    p.setBrush(Hex(0xFFFFFF, 16));
    // The ellipses are given by centre and radii and reach past the field: the second spans 180 to
    // 320 vertically in a picture 253 high. The intersected clip cuts them at the curve.
    p.drawEllipse(QPointF(250, 20), 90, 90);
    p.drawEllipse(QPointF(40, 250), 110, 70);
    p.setBrush(Hex(0xFFFFFF, 10));
    p.drawEllipse(QPointF(210, 215), 55, 55);
    // Drops both clips; otherwise the seam, whose 2-pixel pen straddles the field's edge, would
    // lose its outer half.
    p.restore();
    QPainterPath seam;
    seam.moveTo(300, 1);
    // The same curve as the right edge of the field above; the two sets of points have to change
    // together.
    seam.cubicTo(QPointF(262, 80), QPointF(300, 170), QPointF(276, s.height() - 1));
    p.setPen(QPen(Hex(0xFFFFFF, 200), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(seam);

    balanceMark(p, QRectF(28, 30, 44, 44));
    text(p, QPointF(84, 62), QStringLiteral("钧衡簿"), 30, 700, Hex(0xFFFFFF));
    text(p, QPointF(86, 88), QStringLiteral("小店记账  ·  进销存"), 13, 400, Hex(0xFFFFFF, 225));
    const QString lines[] = {QStringLiteral("开单收银，库存自动结算"), QStringLiteral("客户欠款、供应商往来一目了然"),
                             QStringLiteral("账目只存在您自己的电脑上")};
    // Baseline of the first line; the three lines stand at 128, 152 and 176, each dot centred 4
    // pixels above its baseline.
    qreal y = 128;
    for (const QString& line : lines) {
        // Set again on each pass, because text() leaves its own pen behind and the next dot would
        // get an outline.
        p.setPen(Qt::NoPen);
        p.setBrush(Hex(0xBFE0FF));
        p.drawEllipse(QPointF(34, y - 4), 3, 3);
        text(p, QPointF(44, y), line, 12, 400, Hex(0xFFFFFF, 235));
        y += 24;
    }
    text(p, QPointF(30, s.height() - 22), QStringLiteral("免费 · 简单 · 好用"), 11, 400, Hex(0xFFFFFF, 170));
}

void loginMiddle(QPainter& p, const QSize& s)
{
    // The shading changes only from top to bottom and there is no side line, so copies set side by
    // side show no joint.
    p.fillRect(QRect(QPoint(0, 0), s), panelGradient());
    HLine(p, 0, s.width() - 1, 0, Hex(kFrameLine));
    HLine(p, 0, s.width() - 1, s.height() - 1, Hex(kFrameLine));
}

void loginRight(QPainter& p, const QSize& s)
{
    // Starts 12 pixels left of the picture, the mirror of loginLeft(): the left side of the
    // outline is cut off and only the right corners are rounded.
    panel(p, QRectF(-kRadius * 2, 0, s.width() + kRadius * 2, s.height()), TopRight | BottomRight);
}

// The frame behind the avatar, which the avatar leaves 4 pixels of.
void avatarFrame(QPainter& p, const QSize& s)
{
    const QRectF r(0, 0, s.width(), s.height());
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0x9CB9DB, 90));
    // A translucent shadow one pixel lower than the box drawn next. The box ends one pixel above
    // the picture's foot, so the shadow shows as a thin edge beneath it.
    p.drawRoundedRect(r.adjusted(0, 1, 0, 0), 6, 6);
    GradientBox(p, r.adjusted(0, 0, 0, -1), 6, Hex(0xFFFFFF), Hex(0xEEF4FB), Hex(0xA7C2E1));
    p.setPen(QPen(Hex(0xD3E2F2), 1));
    p.setBrush(Hex(0xE6EFF9));
    // The bottom inset is one larger than the others because the box itself ends a pixel higher.
    // In the 72-pixel picture the line runs from 3.5 to 68.5 across and from 3.5 to 67.5 down.
    p.drawRect(r.adjusted(3.5, 3.5, -3.5, -4.5));
}

struct ButtonLook {
    unsigned top, bottom, border;
};

void loginButton(QPainter& p, const QSize& s, const ButtonLook& look)
{
    const QRectF r(0, 0, s.width(), s.height());
    GradientBox(p, r, 3, Hex(look.top), Hex(look.bottom), Hex(look.border));
    p.setPen(QPen(Hex(0xFFFFFF, 70), 1));
    // A highlight along the second pixel row, just under the border; it stops 3 pixels short of
    // each side to stay clear of the rounded corners.
    p.drawLine(QPointF(3, 1.5), QPointF(s.width() - 3, 1.5));
}

}  // namespace

void AddLoginPictures(SkinPainterTable& t)
{
    const COLORREF matte = Ref(kPanelTop);
    t.Add(QStringLiteral("skin2/login/loginl.bmp"), QSize(351, kHeight), loginLeft, SkinColor::kMagenta, matte);
    t.Add(QStringLiteral("skin2/login/loginm.bmp"), QSize(4, kHeight), loginMiddle, SkinColor::kMagenta, matte);
    t.Add(QStringLiteral("skin2/login/loginr.bmp"), QSize(8, kHeight), loginRight, SkinColor::kMagenta, matte);
    t.Add(QStringLiteral("skin2/login/head_default.bmp"), QSize(72, 72), avatarFrame, SkinColor::kMagenta, matte);
    const struct {
        const char* name;
        ButtonLook look;
    } buttons[] = {{"normal", {0x4C9DEB, 0x2874CF, 0x1D5FB0}},
                   {"on", {0x66AEF2, 0x3786DC, 0x2369BC}},
                   {"press", {0x2A6FC2, 0x3D87D9, 0x1B58A4}}};
    for (const auto& b : buttons) {
        // Captured by value below: the painter handed to the table must not refer to the local
        // array, which ends with this function.
        const ButtonLook look = b.look;
        t.Add(QStringLiteral("skin2/login/btn_login_%1.bmp").arg(QLatin1String(b.name)), QSize(85, 25),
              [look](QPainter& p, const QSize& s) { loginButton(p, s, look); }, SkinColor::kMagenta, matte);
    }
}

}  // namespace UsersPictures
