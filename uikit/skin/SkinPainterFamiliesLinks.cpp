/*
 * Draws the 35-pixel link icons, each a sign on a common white sheet. AddLinkIconPictures walks
 * the kMinis table and registers a lambda for each row that carries only its Sign; PaintMini then
 * draws the sheet and switches on that value. Positions are taken from the sheet's rectangle or
 * centre, which for this size is (17.5, 17.5). A new icon needs a Sign value, a case in PaintMini
 * and a row in kMinis; without the case, only the bare sheet would appear.
 */
#include "SkinPaintKit.h"
#include "SkinPainterFamilies.h"
#include "SkinPainterTable.h"

#include <QPainter>
#include <QPainterPath>

using namespace SkinPaintKit;

namespace SkinPainterFamilies {

namespace {

enum class Sign { Shirt, Colours, Carton, Customer, Supplier, Items, Pie, PayReport, RecReport };

constexpr unsigned kInk = 0x2A6FB8;
constexpr unsigned kRim = 0x7F9BB8;

// The sheet every mini icon stands on, as the stock report's has it.
QRectF Sheet(QPainter& p, const QSize& s)
{
    // At 35 pixels the sheet runs from 5.5 to 29.5 across and from 4.5 to 30.5 down. The caller
    // gets the rectangle back to place its sign.
    const QRectF sheet(5.5, 4.5, s.width() - 11, s.height() - 9);
    GradientBox(p, sheet, 2.5, Hex(0xFFFFFF), Hex(0xE6EEF7), Hex(kRim));
    return sheet;
}

// A coin with the currency sign; the arrow says money comes in or goes out.
void Coin(QPainter& p, const QPointF& c, bool in)
{
    p.setPen(QPen(Hex(0xC98200), 1));
    p.setBrush(Hex(0xFFD66B));
    p.drawEllipse(c, 5, 5);
    CentredText(p, QRectF(c.x() - 5, c.y() - 5, 10, 10), QStringLiteral("¥"), 8, 700, Hex(0x7A4A00));
    // The arrow stands to the right of the coin, whose radius is 5, so it needs about 10 pixels of
    // room from the coin's centre.
    const qreal x = c.x() + 7.5;
    p.setPen(QPen(Hex(in ? 0x2E9A42 : 0xE0453F), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(x, c.y() - 4), QPointF(x, c.y() + 4));
    // Money coming in points down and going out points up; the barbs start 2.5 pixels behind the
    // tip. With a centre at y 21.5, an incoming arrow has its tip at 25.5 and its barbs start at
    // 23.
    const qreal tip = in ? c.y() + 4 : c.y() - 4;
    const qreal back = in ? tip - 2.5 : tip + 2.5;
    p.drawLine(QPointF(x - 2.2, back), QPointF(x, tip));
    p.drawLine(QPointF(x + 2.2, back), QPointF(x, tip));
}

void Person(QPainter& p, const QPointF& c, unsigned colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(colour));
    p.drawEllipse(QPointF(c.x(), c.y() - 4), 3.4, 3.4);
    QPainterPath body;
    body.moveTo(c.x() - 6, c.y() + 6);
    // A cubic curve does not reach its control points: the shoulders peak about 1.1 pixels below
    // c, which leaves a gap under the head, whose lower edge is 0.6 above c.
    body.cubicTo(c.x() - 6, c.y() - 0.5, c.x() + 6, c.y() - 0.5, c.x() + 6, c.y() + 6);
    body.closeSubpath();
    p.drawPath(body);
}

void Bars(QPainter& p, const QRectF& sheet, unsigned accent)
{
    // The bars grow upwards from this line, so each top is base minus its height. On the 35-pixel
    // picture base is 26.5 and the middle bar, the one in the accent colour, starts at 16.5.
    const qreal base = sheet.bottom() - 4;
    const qreal heights[] = {6, 10, 8};
    for (int b = 0; b < 3; ++b)
        p.fillRect(QRectF(sheet.left() + 3.5 + b * 5, base - heights[b], 3.5, heights[b]),
                   Hex(b == 1 ? accent : 0x4C9BE6));
    // The casts drop the half pixel, giving a baseline from x 8 to 23 at y 26, a little wider than
    // the bars at either end.
    HLine(p, int(sheet.left()) + 3, int(sheet.left()) + 18, int(base), Hex(kRim));
}

void PaintMini(QPainter& p, const QSize& s, Sign sign)
{
    const QRectF sheet = Sheet(p, s);
    const QPointF c = sheet.center();
    switch (sign) {
    case Sign::Shirt: {
        // The style and its sizes: a shirt with a size tag.
        QPainterPath shirt;
        shirt.moveTo(c.x() - 4, c.y() - 9);
        shirt.lineTo(c.x() - 10, c.y() - 5);
        shirt.lineTo(c.x() - 7.5, c.y() - 1);
        shirt.lineTo(c.x() - 5.5, c.y() - 2.5);
        shirt.lineTo(c.x() - 5.5, c.y() + 9);
        shirt.lineTo(c.x() + 5.5, c.y() + 9);
        shirt.lineTo(c.x() + 5.5, c.y() - 2.5);
        shirt.lineTo(c.x() + 7.5, c.y() - 1);
        shirt.lineTo(c.x() + 10, c.y() - 5);
        shirt.lineTo(c.x() + 4, c.y() - 9);
        // The neckline curves back to the starting point and so closes the outline.
        shirt.cubicTo(c.x() + 2.5, c.y() - 6.5, c.x() - 2.5, c.y() - 6.5, c.x() - 4, c.y() - 9);
        p.setPen(QPen(Hex(0x1F5FAE), 1));
        p.setBrush(Hex(0x4C9BE6));
        p.drawPath(shirt);
        // Painted over the shirt's lower right part; the letter uses the same rectangle.
        GradientBox(p, QRectF(c.x() + 1, c.y() + 1, 9, 7), 1.5, Hex(0xFFF4D6), Hex(0xFFE2A0), Hex(0xC98200));
        CentredText(p, QRectF(c.x() + 1, c.y() + 1, 9, 7), QStringLiteral("M"), 6, 700, Hex(0x7A4A00));
        break;
    }
    case Sign::Colours: {
        const unsigned colours[] = {0xE0453F, 0x3CB371, 0x4C9BE6};
        const QPointF at[] = {{c.x(), c.y() - 3.5}, {c.x() - 4, c.y() + 3}, {c.x() + 4, c.y() + 3}};
        p.setPen(QPen(Hex(0xFFFFFF), 1));
        for (int i = 0; i < 3; ++i) {
            // Partly transparent, so the colours mix where the discs overlap.
            p.setBrush(Hex(colours[i], 215));
            p.drawEllipse(at[i], 5.5, 5.5);
        }
        break;
    }
    case Sign::Carton: {
        const QRectF box(c.x() - 8, c.y() - 5, 16, 12);
        p.setPen(QPen(Hex(0x8A5A2B), 1));
        p.setBrush(Hex(0xD9A066));
        p.drawRect(box);
        p.setBrush(Hex(0xE8B97F));
        // The lid shares the box's top edge and leans 3 pixels right and 4 up, which gives the
        // carton depth.
        const QPointF lid[] = {box.topLeft(), {box.left() + 3, box.top() - 4}, {box.right() + 3, box.top() - 4},
                               box.topRight()};
        p.drawPolygon(lid, 4);
        p.fillRect(QRectF(c.x() - 1.5, box.top(), 3, 5), Hex(0xFFF4D6));
        break;
    }
    case Sign::Customer:
        Person(p, QPointF(c.x() - 3, c.y() + 1), kInk);
        // The coin comes after the person and covers part of the body.
        Coin(p, QPointF(c.x() + 2, c.y() + 4), true);
        break;
    case Sign::Supplier: {
        // A small lorry: the supplier's delivery.
        p.setPen(Qt::NoPen);
        p.setBrush(Hex(0x3CB371));
        p.drawRoundedRect(QRectF(c.x() - 10, c.y() - 6, 12, 10), 1.5, 1.5);
        p.drawRoundedRect(QRectF(c.x() + 3, c.y() - 2, 7, 6), 1.5, 1.5);
        p.setBrush(Hex(0x22344C));
        p.drawEllipse(QPointF(c.x() - 6, c.y() + 5.5), 2.2, 2.2);
        p.drawEllipse(QPointF(c.x() + 6, c.y() + 5.5), 2.2, 2.2);
        break;
    }
    case Sign::Items: {
        // Income and expense items: a list with a plus and a minus.
        for (int i = 0; i < 3; ++i) {
            const qreal y = c.y() - 6 + i * 6;
            const unsigned colour = i == 1 ? 0xE0453F : 0x2E9A42;
            p.setPen(QPen(Hex(colour), 1.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(c.x() - 9, y), QPointF(c.x() - 5, y));
            // The first and third rows get the upright stroke that makes a plus; the middle one
            // stays a minus.
            if (i != 1)
                p.drawLine(QPointF(c.x() - 7, y - 2), QPointF(c.x() - 7, y + 2));
            HLine(p, int(c.x() - 2), int(c.x() + 9), int(y), Hex(kRim));
        }
        break;
    }
    case Sign::Pie: {
        const QRectF r(c.x() - 8, c.y() - 8, 16, 16);
        p.setPen(QPen(Hex(0xFFFFFF), 1));
        p.setBrush(Hex(0x4C9BE6));
        // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // slices cover 90 to 310, 310 to 400 (that is, 40) and 40 to 90 degrees, together the full
        // 360. The last is moved by (1, -1) so that it stands out from the pie.
        p.drawPie(r, 90 * 16, 220 * 16);
        p.setBrush(Hex(0xF0A030));
        p.drawPie(r, 310 * 16, 90 * 16);
        p.setBrush(Hex(0x3CB371));
        p.drawPie(r.translated(1, -1), 40 * 16, 50 * 16);
        break;
    }
    case Sign::PayReport:
    case Sign::RecReport:
        // Both reports share one drawing: RecReport gets the green bar and the incoming arrow,
        // PayReport the red bar and the outgoing one.
        Bars(p, sheet, sign == Sign::RecReport ? 0x3CB371 : 0xE0453F);
        Coin(p, QPointF(sheet.right() - 12, sheet.top() + 7), sign == Sign::RecReport);
        break;
    }
}

struct Mini {
    // Becomes the file name in the registered path, without folder or extension.
    const char* name;
    Sign sign;
};
// The link icons beside the pages' links, all of the stock report icon's
// 35-pixel size.
const Mini kMinis[] = {{"km_mini", Sign::Shirt},           {"color_mini", Sign::Colours},
                       {"product_mini", Sign::Carton},     {"rec_mini", Sign::Customer},
                       {"pay_mini", Sign::Supplier},       {"acctype_mini", Sign::Items},
                       {"operationreport_mini", Sign::Pie}, {"payreport_mini", Sign::PayReport},
                       {"recreport_mini", Sign::RecReport}};

}  // namespace

void AddLinkIconPictures(SkinPainterTable& t)
{
    for (const Mini& m : kMinis) {
        const Sign sign = m.sign;
        t.Add(QStringLiteral("skin2/funicon/%1.bmp").arg(QLatin1String(m.name)), QSize(35, 35),
              [sign](QPainter& p, const QSize& s) { PaintMini(p, s, sign); });
    }
}

}  // namespace SkinPainterFamilies
