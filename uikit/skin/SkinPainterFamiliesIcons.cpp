/*
 * Draws the small symbol pictures of the skin: message icons, check and radio marks, header tools
 * and placeholder heads. Shared helpers such as Disc, Tick, Bubble and CheckTile do the painting,
 * and the Add functions wrap them in lambdas registered with a path and a size. Where one loop
 * makes several looks, the lambda captures its flags or colour by value, so it does not depend on
 * the loop's variables later. The helpers set their own pen and brush before drawing, and layers
 * are painted from back to front.
 */
#include "SkinPainterFamilies.h"
#include "SkinPaintKit.h"
#include "SkinPainterTable.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>

using namespace SkinPaintKit;

namespace SkinPainterFamilies {

namespace {

// Shades a ball lit from the upper left. For the 44-pixel disc of a message icon, the light point
// sits 6.6 pixels left of and 8.8 above the centre, 11 pixels away; the gradient radius is 33, so
// the dark colour is reached at the far rim, 22 + 11.
void Disc(QPainter& p, const QRectF& r, unsigned light, unsigned dark, unsigned rim)
{
    QRadialGradient g(r.center() + QPointF(-r.width() * 0.15, -r.height() * 0.2), r.width() * 0.75);
    g.setColorAt(0, Hex(light));
    g.setColorAt(1, Hex(dark));
    p.setPen(QPen(Hex(rim), 1));
    p.setBrush(g);
    // Pulled in by half a pixel so the 1-pixel rim stays inside r.
    p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

// The points are fractions of r, so one shape serves the 44-pixel disc and the 13-pixel check box;
// only the pen width is given separately. In a box at (1, 1) of 13 pixels the stroke goes from
// about (3.9, 7.8) down to (6.6, 10.4) and up to (11.1, 4.9).
void Tick(QPainter& p, const QRectF& r, const QColor& c, qreal width)
{
    QPainterPath tick;
    tick.moveTo(r.left() + r.width() * 0.22, r.top() + r.height() * 0.52);
    tick.lineTo(r.left() + r.width() * 0.43, r.top() + r.height() * 0.72);
    tick.lineTo(r.left() + r.width() * 0.78, r.top() + r.height() * 0.30);
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

// Works from the picture size alone because it is registered at both 48 and 27 pixels.
void WarningTriangle(QPainter& p, const QSize& s)
{
    const qreal w = s.width();
    const qreal h = s.height();
    QPainterPath tri;
    tri.moveTo(w / 2, 1.5);
    tri.lineTo(w - 1.5, h - 2.5);
    tri.lineTo(1.5, h - 2.5);
    tri.closeSubpath();
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, Hex(0xFFD966));
    g.setColorAt(1, Hex(0xEFA100));
    // The outline scales with the icon but does not go below one pixel: 2 at 48 pixels, 1.125 at
    // 27.
    p.setPen(QPen(Hex(0xC98200), qMax<qreal>(1, w / 24), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(tri);
    const QColor mark = Hex(0x4A3300);
    p.setPen(Qt::NoPen);
    p.setBrush(mark);
    // The exclamation mark is built from this width. At 48 pixels it is 4.32: the stroke runs from
    // y 15.4 to 31.7 and the dot, centred at 36.5 with a radius of 2.7, leaves a gap of about 2
    // pixels.
    const qreal bar = w * 0.09;
    p.drawRoundedRect(QRectF(w / 2 - bar / 2, h * 0.32, bar, h * 0.34), bar / 2, bar / 2);
    p.drawEllipse(QPointF(w / 2, h * 0.76), bar * 0.62, bar * 0.62);
}

}  // namespace

void AddMessageIconPictures(SkinPainterTable& t)
{
    const QSize size(48, 48);
    t.Add(QStringLiteral("skin2/info.bmp"), size, [](QPainter& p, const QSize& s) {
        const QRectF r(2, 2, s.width() - 4, s.height() - 4);
        Disc(p, r, 0x6CB6F5, 0x236FC4, 0x1E5EA6);
        p.setPen(Qt::NoPen);
        p.setBrush(Hex(0xFFFFFF));
        // The dot and stem of the "i". Their heights follow r but their widths are fixed pixels,
        // chosen for the 48-pixel picture.
        p.drawEllipse(QPointF(r.center().x(), r.top() + r.height() * 0.27), 3.2, 3.2);
        p.drawRoundedRect(QRectF(r.center().x() - 2.8, r.top() + r.height() * 0.40, 5.6, r.height() * 0.40), 1.5,
                          1.5);
    });
    t.Add(QStringLiteral("skin2/question.bmp"), size, [](QPainter& p, const QSize& s) {
        const QRectF r(2, 2, s.width() - 4, s.height() - 4);
        Disc(p, r, 0x7CC8E8, 0x2585B8, 0x1D6E9A);
        // Both the top and the bottom move by 1, so the text box shifts down without changing its
        // height.
        CentredText(p, r.adjusted(0, 1, 0, 1), QStringLiteral("?"), 30, 700, Hex(0xFFFFFF));
    });
    t.Add(QStringLiteral("skin2/warning.bmp"), size, WarningTriangle);
    t.Add(QStringLiteral("skin2/pass.bmp"), size, [](QPainter& p, const QSize& s) {
        const QRectF r(2, 2, s.width() - 4, s.height() - 4);
        Disc(p, r, 0x7ED98A, 0x2E9A42, 0x267F36);
        // Has to follow Disc, which would otherwise cover the tick.
        Tick(p, r, Hex(0xFFFFFF), 4.2);
    });
    // The small mark on the head picture while the shop profile is unfinished.
    t.Add(QStringLiteral("skin2/login/warning.bmp"), QSize(27, 27), WarningTriangle, SkinColor::kMagenta,
          Ref(0xFFFFFF));
}

namespace {

// A 13-pixel box at (1, 1) of a 15-pixel tile.
void CheckTile(QPainter& p, qreal x, bool checked, bool pressed, bool hover)
{
    // The x argument is the left edge of the tile within a strip; single pictures pass 0.
    const QRectF box(x + 1, 1, 13, 13);
    // Pressing turns the shading round: the darker tone moves to the top, which makes the box look
    // sunken. Hover affects only the border.
    GradientBox(p, box, 2, pressed ? Hex(0xD4E4F4) : Hex(0xFFFFFF), pressed ? Hex(0xE8F0F8) : Hex(0xEDF2F7),
                hover ? Hex(0x3C9BE6) : Hex(0x7F9AB8));
    if (checked)
        Tick(p, box, Hex(0x2460A8), 2.0);
}

void RadioTile(QPainter& p, bool checked, bool pressed, bool hover)
{
    const QRectF box(1, 1, 13, 13);
    // Spans the box from y 1 to 14, with the same reversal for the pressed look as in CheckTile.
    QLinearGradient g(0, 1, 0, 14);
    g.setColorAt(0, pressed ? Hex(0xD4E4F4) : Hex(0xFFFFFF));
    g.setColorAt(1, pressed ? Hex(0xE8F0F8) : Hex(0xE9EFF6));
    p.setPen(QPen(hover ? Hex(0x3C9BE6) : Hex(0x7F9AB8), 1));
    p.setBrush(g);
    p.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
    if (checked) {
        // The highlight lies up and to the left of the dot's centre at (7.5, 7.5), so the dot
        // looks raised.
        QRadialGradient dot(QPointF(6.6, 6.4), 4);
        dot.setColorAt(0, Hex(0x5FA8EE));
        dot.setColorAt(1, Hex(0x1E5DAA));
        p.setPen(Qt::NoPen);
        p.setBrush(dot);
        p.drawEllipse(QPointF(7.5, 7.5), 3.4, 3.4);
    }
}

}  // namespace

void AddCheckPictures(SkinPainterTable& t)
{
    // The strip of the bitmap check box: unchecked, unchecked pressed, (a
    // hover tile nobody draws), checked, checked pressed.
    // The strip is copied as it is, without a key colour: its ground is the
    // dialog background.
    t.Add(QStringLiteral("skin2/graph_chexbox.bmp"), QSize(75, 15), [](QPainter& p, const QSize& s) {
        // CheckTile leaves a margin around its box, so the ground has to be painted first across
        // the whole strip.
        p.fillRect(QRect(QPoint(), s), Hex(0xF7FCFF));
        CheckTile(p, 0, false, false, false);
        // Tiles are 15 pixels apart, so the x values are the tile index times 15. The pressed
        // tiles also pass hover and so get the brighter border.
        CheckTile(p, 15, false, true, true);
        CheckTile(p, 30, false, false, true);
        CheckTile(p, 45, true, false, false);
        CheckTile(p, 60, true, true, true);
    });
    // The tick images of a button in check mode: "1" ticked, "2" not;
    // "a" at rest, "b" under the mouse.
    for (const bool ticked : {true, false})
        for (const bool hover : {false, true})
            t.Add(QStringLiteral("skin2/checkbox%1%2.bmp").arg(ticked ? 1 : 2).arg(QLatin1Char(hover ? 'b' : 'a')),
                  QSize(15, 15), [ticked, hover](QPainter& p, const QSize&) { CheckTile(p, 0, ticked, false, hover); });
    // The six radio pictures: unchecked hover, pressed, normal; checked
    // hover, pressed, normal.
    for (int i = 0; i < 6; ++i) {
        // Files are numbered from 1, so i 0 to 2 are the unchecked pictures 1 to 3 and i 3 to 5
        // the checked ones 4 to 6.
        const bool checked = i >= 3;
        // 0 is hover, 1 pressed, 2 normal. For i = 4, file 5 is checked with look 1: pressed, and
        // with the hover border because only look 2 goes without it.
        const int look = i % 3;
        t.Add(QStringLiteral("skin2/radio_png/%1.png").arg(i + 1), QSize(15, 15),
              [checked, look](QPainter& p, const QSize&) { RadioTile(p, checked, look == 1, look != 2); });
    }
}

namespace {

void Gear(QPainter& p, const QSize& s, const QColor& c)
{
    const QPointF m(s.width() / 2.0, s.height() / 2.0);
    QPainterPath teeth;
    for (int i = 0; i < 8; ++i) {
        QTransform tr;
        // Translating before rotating makes each tooth turn about the gear's centre and not about
        // the picture's corner.
        tr.translate(m.x(), m.y());
        tr.rotate(i * 45.0);
        teeth.addPolygon(tr.map(QPolygonF(QRectF(-1.4, -7, 2.8, 4))));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // Neighbouring teeth overlap slightly at their inner ends, and a path's default odd-even fill
    // would leave holes there; simplified() merges them into one outline.
    p.drawPath(teeth.simplified());
    QPainterPath ring;
    ring.addEllipse(m, 5, 5);
    // Here the odd-even rule is wanted: the inner circle cuts the hole out of the outer one. The
    // teeth reach in only to radius 3, so the hole of radius 2 stays open. The ring is a separate
    // path, since in one path the overlaps with the teeth would cancel out.
    ring.addEllipse(m, 2, 2);
    p.drawPath(ring);
}

// The tail reaches 3 pixels below r, so the caller has to leave that room: a bubble ending at y 12
// needs 15 of the 16 rows. Uniting the shapes avoids a hole where the tail enters the bubble.
void Bubble(QPainter& p, const QRectF& r, const QColor& c)
{
    QPainterPath path;
    path.addRoundedRect(r, 3, 3);
    QPainterPath tail;
    tail.moveTo(r.left() + 3, r.bottom() - 1);
    tail.lineTo(r.left() + 3, r.bottom() + 3);
    tail.lineTo(r.left() + 7, r.bottom() - 1);
    tail.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(path.united(tail));
}

void HelpMark(QPainter& p, const QSize& s, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QRectF(1, 1, s.width() - 2, s.height() - 2));
    CentredText(p, QRectF(0, 0.5, s.width(), s.height()), QStringLiteral("?"), 11, 700, Hex(0xFFFFFF));
}

// Four small squares: the extension applications.
void AppsMark(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // The remainder gives the column and the quotient the row: i = 3 lands at (8.5, 8.5) and ends
    // at 14, leaving a 2-pixel margin and a 1-pixel gap.
    for (int i = 0; i < 4; ++i)
        p.drawRoundedRect(QRectF(2 + (i % 2) * 6.5, 2 + (i / 2) * 6.5, 5.5, 5.5), 1.2, 1.2);
}

// A padlock: the screen lock.
void LockMark(QPainter& p, const QColor& c)
{
    p.setPen(QPen(c, 1.6));
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    shackle.moveTo(5, 8);
    shackle.lineTo(5, 5.5);
    // Starts at the left end of the ellipse, (5, 5.5), where the line before it stopped; the
    // negative sweep goes clockwise over the top to (11, 5.5).
    shackle.arcTo(QRectF(5, 2, 6, 7), 180, -180);
    shackle.lineTo(11, 8);
    p.drawPath(shackle);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // Drawn after the shackle to cover its open ends, which reach y 8 while the body starts at
    // 7.5.
    p.drawRoundedRect(QRectF(3, 7.5, 10, 7), 1.5, 1.5);
    p.setBrush(Hex(0xFFFFFF));
    p.drawEllipse(QPointF(8, 10.5), 1.2, 1.2);
}

}  // namespace

void AddHeaderPictures(SkinPainterTable& t)
{
    // The same value AddMainFramePictures passes for the header pieces; the two should stay equal.
    const COLORREF head = Ref(0xDCEBF9);
    // The rounded white field behind the price search box (stretched with
    // 30-pixel ends).
    t.Add(QStringLiteral("skin2/seach_price.bmp"), QSize(120, 25),
          [](QPainter& p, const QSize& s) {
              GradientBox(p, QRectF(0, 0, s.width(), s.height()), 12, Hex(0xFFFFFF), Hex(0xF6FAFE), Hex(0x8DB2DA));
          },
          SkinColor::kMagenta, head);
    // The mood line: nothing until the pointer is over it, then a field.
    t.Add(QStringLiteral("skin2/main/btn_set_emotion.bmp"), QSize(40, 20), [](QPainter&, const QSize&) {},
          SkinColor::kMagenta, head);
    t.Add(QStringLiteral("skin2/main/btn_set_emotion_on.bmp"), QSize(40, 20),
          [](QPainter& p, const QSize& s) {
              GradientBox(p, QRectF(0, 0, s.width(), s.height()), 3, Hex(0xFFFFFF, 230), Hex(0xF4F9FE, 230),
                          Hex(0x9DBDE0));
          },
          SkinColor::kMagenta, head);
    // Tool icons of the header, 16 pixels, normal and hover.
    struct Tool {
        const char* normal;
        const char* hover;
        // Selects the drawing in the switch below; the names only form the path.
        int kind;
    };
    const Tool tools[] = {{"sys_set_normal", "sys_set_on", 0},
                          {"help_normal", "help_on", 1},
                          {"qa_normal", "qa_on", 2},
                          {"bbs_normal", "bbs_on", 3}};
    for (const Tool& tool : tools)
        for (int hover = 0; hover < 2; ++hover) {
            const QColor c = hover ? Hex(0x1F6FC5) : Hex(0x5A6E8C);
            // Copied out so that the lambda holds a plain number and not a reference into the
            // local tools array.
            const int kind = tool.kind;
            t.Add(QStringLiteral("skin2/main/%1.bmp").arg(QLatin1String(hover ? tool.hover : tool.normal)),
                  QSize(16, 16),
                  [c, kind](QPainter& p, const QSize& s) {
                      switch (kind) {
                      case 0: Gear(p, s, c); break;
                      case 1: HelpMark(p, s, c); break;
                      case 2: Bubble(p, QRectF(1, 2, 14, 10), c); break;
                      default:
                          // Kind 3: two overlapping bubbles, the second lighter and on top so they
                          // can be told apart.
                          Bubble(p, QRectF(1, 1, 10, 8), c);
                          Bubble(p, QRectF(6, 5.5, 9, 7), c.lighter(130));
                          break;
                      }
                  },
                  SkinColor::kMagenta, head);
        }
    // The header's extension and lock buttons: normal, on, press.
    const char* const looks[3] = {"", "_on", "_press"};
    // Matched by index with the name suffixes above; the first two are the normal and hover
    // colours of the tool icons.
    const unsigned colours[3] = {0x5A6E8C, 0x1F6FC5, 0x174F8E};
    for (int i = 0; i < 3; ++i) {
        const QColor c = Hex(colours[i]);
        t.Add(QStringLiteral("skin2/btn_t_vip%1.bmp").arg(QLatin1String(looks[i])), QSize(16, 16),
              [c](QPainter& p, const QSize&) { AppsMark(p, c); }, SkinColor::kMagenta, head);
        t.Add(QStringLiteral("skin2/btn_t_lock%1.bmp").arg(QLatin1String(looks[i])), QSize(16, 16),
              [c](QPainter& p, const QSize&) { LockMark(p, c); }, SkinColor::kMagenta, head);
    }
}

namespace {

// Positions are fractions of the size, since the head is registered at 18, 42 and 44 pixels.
void Avatar(QPainter& p, const QSize& s)
{
    const QRectF r(0, 0, s.width(), s.height());
    GradientBox(p, r, 4, Hex(0xDCEBFA), Hex(0xB7D2EE), Hex(0x86A9D0));
    p.save();
    // One pixel inside the tile, with the radius reduced from 4 to 3 to match, so the figure
    // cannot paint over the border.
    p.setClipPath(BoxPath(r.adjusted(1, 1, -1, -1), 3));
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0xFFFFFF, 235));
    const qreal w = s.width();
    const qreal h = s.height();
    p.drawEllipse(QPointF(w / 2, h * 0.38), w * 0.19, h * 0.2);
    // The shoulders are the top of an ellipse that runs past the picture, from 0.64 to 1.26 of the
    // height; the clip cuts off the rest.
    p.drawEllipse(QRectF(w * 0.18, h * 0.64, w * 0.64, h * 0.62));
    p.restore();
}

}  // namespace

void AddAvatarPictures(SkinPainterTable& t)
{
    // The small head before the web-service account's heading.
    t.Add(QStringLiteral("skin2/loginhead.bmp"), QSize(18, 18), Avatar);
    t.Add(QStringLiteral("skin2/login/default.bmp"), QSize(42, 42), Avatar, SkinColor::kMagenta, Ref(0xDCEBF9));
    t.Add(QStringLiteral("skin2/login/small_default.bmp"), QSize(44, 44), Avatar, SkinColor::kMagenta, Ref(0xDCEBF9));
}

}  // namespace SkinPainterFamilies
