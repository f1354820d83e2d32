/*
 * Draws the pictures of a cloud backup and restore dialog in code and registers them by file path
 * in a SkinPainterTable. AddCloudPictures passes the table a path, a size and a painter for each
 * picture; each painter draws within the QSize it receives. The two command buttons and the head
 * logo share PaintCloud and PaintArrow, so a change to those shows in all of them. The cloud must
 * be painted before the arrow, since its white fill would cover it.
 */
#include "SkinPainterFamilies.h"
#include "SkinPaintKit.h"
#include "SkinPainterTable.h"

#include <QPainter>
#include <QPainterPath>

using namespace SkinPaintKit;

namespace SkinPainterFamilies {

namespace {

constexpr QSize kCommand(174, 76);

// A cloud with an arrow into it (up) or out of it (down).
void PaintCloud(QPainter& p, const QRectF& r, const QColor& fill, const QColor& edge)
{
    // Three overlapping ellipses form the cloud. simplified() merges them into one outline;
    // without it the edges inside the cloud would be stroked and the odd-even fill would leave
    // holes where two ellipses overlap. The lowest ellipse ends at 0.95 of the height, so the
    // bottom of r stays empty.
    QPainterPath cloud;
    const qreal h = r.height();
    cloud.addEllipse(QRectF(r.left(), r.top() + h * 0.35, r.width() * 0.45, h * 0.6));
    cloud.addEllipse(QRectF(r.left() + r.width() * 0.22, r.top(), r.width() * 0.5, h * 0.8));
    cloud.addEllipse(QRectF(r.left() + r.width() * 0.5, r.top() + h * 0.3, r.width() * 0.5, h * 0.65));
    p.setPen(QPen(edge, 1.5));
    p.setBrush(fill);
    p.drawPath(cloud.simplified());
}

void PaintArrow(QPainter& p, const QPointF& c, bool up, const QColor& colour)
{
    // d flips the arrow about c.y. With c at (43, 40) and up, the shaft starts at y 49 and the tip
    // is at y 28; down gives 31 and 52.
    const qreal d = up ? -1 : 1;
    QPolygonF arrow;
    arrow << QPointF(c.x() - 5, c.y() - 9 * d) << QPointF(c.x() + 5, c.y() - 9 * d) << QPointF(c.x() + 5, c.y())
          << QPointF(c.x() + 11, c.y()) << QPointF(c.x(), c.y() + 12 * d) << QPointF(c.x() - 11, c.y())
          << QPointF(c.x() - 5, c.y());
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(arrow);
}

struct CommandLook {
    unsigned top;
    unsigned bottom;
    unsigned border;
    unsigned text;
};
// 1 pressed, 2 normal, 3 hover, 4 disabled, as the files are numbered.
constexpr CommandLook kLooks[4] = {
    {0xCFE2F7, 0xE8F1FB, 0x4A7FBD, 0x1F4E86},
    {0xFFFFFF, 0xE3EEF9, 0x8FB3DB, 0x2A5C96},
    {0xFFFFFF, 0xD5E8FB, 0x3C9BE6, 0x1F4E86},
    {0xF6F6F6, 0xECECEC, 0xCFCFCF, 0xA0A0A0},
};

void PaintCommand(QPainter& p, const QSize& s, const CommandLook& look, bool up, const QString& text)
{
    GradientBox(p, QRectF(0.5, 0.5, s.width() - 1, s.height() - 1), 8, Hex(look.top), Hex(look.bottom),
                Hex(look.border), AllCorners);
    // Cloud and arrow sit at fixed pixels that suit the height of kCommand, and 43 is the middle
    // of the cloud, 14 + 58 / 2. The cloud edge follows the state, while the arrow colour depends
    // on the direction alone.
    PaintCloud(p, QRectF(14, 16, 58, 40), Hex(0xFFFFFF), Hex(look.border));
    PaintArrow(p, QPointF(43, 40), up, Hex(up ? 0x3CAA3C : 0xE07A1E));
    // At a width of 174 the text area runs from 76 to 166, clear of the cloud, which ends at 72.
    CentredText(p, QRectF(76, 0, s.width() - 84, s.height()), text, 16, QFont::Bold, Hex(look.text));
}

// The dialog's head: a band with the cloud on the left, and its thin edge.
void PaintHeadBand(QPainter& p, const QSize& s)
{
    // The colour changes from top to bottom only, so the narrow picture can be stretched sideways
    // without a visible change.
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, Hex(0xEAF4FE));
    g.setColorAt(1, Hex(0xD2E6FA));
    p.fillRect(QRect(QPoint(), s), g);
}

void PaintHeadLogo(QPainter& p, const QSize& s)
{
    PaintCloud(p, QRectF(6, 8, s.width() - 12, s.height() - 18), Hex(0xFFFFFF), Hex(0x4A8CD8));
    PaintArrow(p, QPointF(s.width() / 2.0, s.height() / 2.0 + 2), true, Hex(0x4A8CD8));
}

void PaintAccountHead(QPainter& p, const QSize& s)
{
    GradientBox(p, QRectF(0.5, 0.5, s.width() - 1, s.height() - 1), 6, Hex(0xFFFFFF), Hex(0xE9F1FA), Hex(0xA9C4E2),
                AllCorners);
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0x8EB6E0));
    // Both radii come from the width, which keeps the head round although the picture is not
    // square.
    p.drawEllipse(QPointF(s.width() / 2.0, s.height() * 0.36), s.width() * 0.18, s.width() * 0.18);
    // Angles are in sixteenths of a degree, so this is the upper half of the ellipse. Its box
    // reaches below the picture, but the flat side lies at 0.88 of the height, inside the frame.
    p.drawChord(QRectF(s.width() * 0.2, s.height() * 0.58, s.width() * 0.6, s.height() * 0.6), 0, 180 * 16);
}

}  // namespace

void AddCloudPictures(SkinPainterTable& t)
{
    for (int i = 0; i < 4; ++i) {
        // The look is captured by value, so each painter keeps its own state's colours after the
        // loop has moved on.
        const CommandLook look = kLooks[i];
        t.Add(QStringLiteral("skin2/nimbodisk/btn_backup_%1.bmp").arg(i + 1), kCommand,
              [look](QPainter& p, const QSize& s) { PaintCommand(p, s, look, true, QStringLiteral("备份数据")); });
        t.Add(QStringLiteral("skin2/nimbodisk/btn_restore_%1.bmp").arg(i + 1), kCommand,
              [look](QPainter& p, const QSize& s) { PaintCommand(p, s, look, false, QStringLiteral("恢复数据")); });
    }
    t.Add(QStringLiteral("skin2/nimbodisk/kuaipan_01.bmp"), QSize(84, 64), PaintHeadLogo);
    t.Add(QStringLiteral("skin2/nimbodisk/kuaipan_02.bmp"), QSize(10, 64), PaintHeadBand);
    t.Add(QStringLiteral("skin2/nimbodisk/kuaipan_04.bmp"), QSize(10, 2),
          [](QPainter& p, const QSize& s) { p.fillRect(QRect(QPoint(), s), Hex(0xB6CFE8)); });
    t.Add(QStringLiteral("skin2/nimbodisk/kuaipan_head.bmp"), QSize(91, 95), PaintAccountHead);
    // The dialog's ground below its caption, stretched over the window.
    t.Add(QStringLiteral("skin2/bg.bmp"), QSize(10, 300), [](QPainter& p, const QSize& s) {
        QLinearGradient g(0, 0, 0, s.height());
        g.setColorAt(0, Hex(0xFFFFFF));
        g.setColorAt(1, Hex(0xEEF5FC));
        p.fillRect(QRect(QPoint(), s), g);
    });
    // One picture for the login button's four states.
    t.Add(QStringLiteral("skin2/nimbodisk/kuaipan_login.bmp"), QSize(84, 30), [](QPainter& p, const QSize& s) {
        GradientBox(p, QRectF(0.5, 0.5, s.width() - 1, s.height() - 1), 4, Hex(0x5AA8EE), Hex(0x2F7FCF), Hex(0x2A6CB0),
                    AllCorners);
    });
}

}  // namespace SkinPainterFamilies
