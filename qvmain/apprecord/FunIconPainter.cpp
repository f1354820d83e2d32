/*
 * Provides the function icons. Icon takes the record's own picture first, then its bitmap with
 * magenta keyed out, and otherwise has Drawn paint one: a shadow, a rounded gradient tile, a gloss
 * and a sign on top. Drawn looks up sign and colours by function code, and a code without an entry
 * gets the first letter of its name on colours chosen from the name. The signs use fixed
 * coordinates on a 48 x 48 canvas. Greyed works on any finished icon and returns a faded copy.
 */
#include "FunIconPainter.h"

#include "CAppInfo.h"

#include <SkinDraw.h>
#include <SkinPaintKit.h>

#include <QHash>
#include <QPainter>
#include <QPainterPath>

using SkinPaintKit::Hex;

namespace {

// Each value needs its own case in DrawSign, which has no default: without one the tile would stay
// blank. Letter is the one value the table does not use; it comes from FallbackLook.
enum class Sign {
    BillOut, BillIn, PriceTag, Box, Person, Truck, Coins, Flow, Play, Bars, ListIn, ListOut, Pie, Rise,
    Printer, Sync, Note, Calculator, Calendar, Chat, Cloud, Barcode, Phone, Plus, Letter
};

// A sign and the two colours between which the tile's gradient runs from top to bottom.
struct Look {
    Sign sign;
    unsigned top;
    unsigned bottom;
};

// Function codes of the catalogue and the look of their drawn icons.
const QHash<QString, Look>& Looks()
{
    // Built on the first call and kept for the life of the program, so the iterators Drawn
    // compares belong to the same table.
    static const QHash<QString, Look> looks = {
        {QStringLiteral("F1030"), {Sign::BillOut, 0xFF9A4D, 0xEB6A1E}},
        {QStringLiteral("F1040"), {Sign::BillIn, 0x4FB3F6, 0x1E7FD8}},
        {QStringLiteral("F1050"), {Sign::PriceTag, 0xF7C04A, 0xE2961A}},
        {QStringLiteral("F1060"), {Sign::Box, 0xB48A5E, 0x8A6236}},
        {QStringLiteral("F1070"), {Sign::Person, 0x5CC98A, 0x2A9D5C}},
        {QStringLiteral("F1080"), {Sign::Truck, 0x52B7C9, 0x23869A}},
        {QStringLiteral("F1010"), {Sign::Coins, 0xF4B94F, 0xD98A16}},
        {QStringLiteral("F1020"), {Sign::Flow, 0x8C84E8, 0x5B52C4}},
        {QStringLiteral("F1120"), {Sign::Play, 0xF27173, 0xD13F45}},
        {QStringLiteral("F2010"), {Sign::Bars, 0x58A6EE, 0x2B6FC4}},
        {QStringLiteral("F2020"), {Sign::ListIn, 0x64C7A4, 0x2F9C78}},
        {QStringLiteral("F2030"), {Sign::ListOut, 0xEE8A6A, 0xCF5A3A}},
        {QStringLiteral("F2040"), {Sign::Pie, 0xA07FE0, 0x7250BE}},
        {QStringLiteral("F2050"), {Sign::Rise, 0xF06E8E, 0xCC3E62}},
        {QStringLiteral("F3050"), {Sign::Printer, 0x7A8CA6, 0x4F5F78}},
        {QStringLiteral("F3060"), {Sign::Sync, 0xFF8A3D, 0xE85F12}},
        {QStringLiteral("F3010"), {Sign::Note, 0xF5CD4C, 0xDDA51C}},
        {QStringLiteral("F3030"), {Sign::Calculator, 0x6F9BD8, 0x416FB0}},
        {QStringLiteral("F3040"), {Sign::Calendar, 0xE86A6A, 0xC23E3E}},
        {QStringLiteral("F3120"), {Sign::Chat, 0x5EC36E, 0x319A43}},
        {QStringLiteral("F3180"), {Sign::Cloud, 0x56B4F0, 0x2784CF}},
        {QStringLiteral("F3190"), {Sign::Barcode, 0x5D6D85, 0x36445A}},
        {QStringLiteral("F3240"), {Sign::Phone, 0x4CC2C0, 0x1F9391}},
        {QStringLiteral("F0000"), {Sign::Plus, 0xB9C9DC, 0x8EA4BE}},
    };
    return looks;
}

// The radius applies to both axes in pixels; half the height gives fully round ends, as in the
// 14-high shoulders with radius 7.
QPainterPath RoundRect(qreal x, qreal y, qreal w, qreal h, qreal r)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

// A sheet with a folded corner and lines, and an arrow leaving (out) or
// entering (in) on its right.
void Bill(QPainter& p, bool out)
{
    QPainterPath sheet;
    sheet.moveTo(12, 9);
    sheet.lineTo(28, 9);
    sheet.lineTo(34, 15);
    sheet.lineTo(34, 39);
    sheet.lineTo(12, 39);
    sheet.closeSubpath();
    p.drawPath(sheet);
    // The lines on the sheet need a pen. Restoring brings back the caller's state, so the arrow is
    // again a plain white shape without an outline.
    p.save();
    p.setPen(QPen(QColor(0, 0, 0, 70), 2, Qt::SolidLine, Qt::RoundCap));
    for (int y : {19, 25, 31})
        p.drawLine(16, y, 29, y);
    p.restore();
    QPainterPath arrow;
    // Both arrows fill the same area, x 30 to 44 and y 26 to 40, across the sheet's right edge;
    // the tip is at x 44 for out and at x 30 for in.
    if (out) {
        arrow.moveTo(30, 30); arrow.lineTo(38, 30); arrow.lineTo(38, 26); arrow.lineTo(44, 33);
        arrow.lineTo(38, 40); arrow.lineTo(38, 36); arrow.lineTo(30, 36);
    } else {
        arrow.moveTo(44, 30); arrow.lineTo(36, 30); arrow.lineTo(36, 26); arrow.lineTo(30, 33);
        arrow.lineTo(36, 40); arrow.lineTo(36, 36); arrow.lineTo(44, 36);
    }
    arrow.closeSubpath();
    p.drawPath(arrow);
}

// Sets up signs made of lines. It leaves the brush off, so a case that fills a shape afterwards
// must set pen and brush again, as Sync does.
void Stroke(QPainter& p, qreal width)
{
    p.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

// Starts each sign with a white fill and no outline. The cases change pen and brush without
// restoring them, so whatever is drawn later with the same painter must set its own. The name
// matters only to Letter.
void DrawSign(QPainter& p, Sign sign, const QString& name)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    switch (sign) {
    case Sign::BillOut: Bill(p, true); break;
    case Sign::BillIn: Bill(p, false); break;
    case Sign::PriceTag: {
        QPainterPath tag;
        tag.moveTo(24, 9); tag.lineTo(39, 9); tag.lineTo(39, 24); tag.lineTo(23, 40); tag.lineTo(8, 25);
        tag.closeSubpath();
        QPainterPath hole;
        hole.addEllipse(QPointF(33, 15), 2.6, 2.6);
        // Cutting the hole out of the path, rather than painting over it, lets the tile's gradient
        // show through.
        p.drawPath(tag.subtracted(hole));
        break;
    }
    case Sign::Box: {
        const QPointF top[] = {{24, 8}, {40, 15}, {24, 22}, {8, 15}};
        p.drawPolygon(top, 4);
        // The three faces differ only in opacity, 255, 215 and 170, so the tile's colour shades
        // them.
        p.setBrush(QColor(255, 255, 255, 215));
        const QPointF left[] = {{8, 18}, {22, 24}, {22, 40}, {8, 33}};
        p.drawPolygon(left, 4);
        p.setBrush(QColor(255, 255, 255, 170));
        const QPointF right[] = {{26, 24}, {40, 18}, {40, 33}, {26, 40}};
        p.drawPolygon(right, 4);
        break;
    }
    case Sign::Person:
        p.drawEllipse(QPointF(24, 17), 7, 7.5);
        p.drawPath(RoundRect(11, 27, 26, 14, 7));
        break;
    case Sign::Truck:
        p.drawPath(RoundRect(6, 14, 22, 17, 2));
        p.drawPath(RoundRect(29, 19, 12, 12, 3));
        // A dark disc of radius 4.5 under a white one of radius 3 leaves a ring 1.5 wide as the
        // tyre.
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawEllipse(QPointF(14, 34), 4.5, 4.5);
        p.drawEllipse(QPointF(34, 34), 4.5, 4.5);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(14, 34), 3, 3);
        p.drawEllipse(QPointF(34, 34), 3, 3);
        break;
    case Sign::Coins:
        // The stack grows upwards: y is 31, 24 and 17, and bars 6 high leave a gap of 1.
        for (int i = 0; i < 3; ++i)
            p.drawPath(RoundRect(9, 31 - i * 7, 22, 6, 3));
        p.drawEllipse(QPointF(33, 19), 8.5, 8.5);
        // The text box is the square around the coin: centre (33, 19) less radius 8.5 gives (24.5,
        // 10.5), with sides of 17.
        SkinPaintKit::CentredText(p, QRectF(24.5, 10.5, 17, 17), QStringLiteral("¥"), 13, 700, QColor(0, 0, 0, 80));
        break;
    case Sign::Flow:
        Stroke(p, 3.2);
        p.drawLine(QPointF(10, 18), QPointF(36, 18));
        p.drawPolyline(QPolygonF({{30, 12}, {37, 18}, {30, 24}}));
        p.drawLine(QPointF(38, 31), QPointF(12, 31));
        p.drawPolyline(QPolygonF({{18, 25}, {11, 31}, {18, 37}}));
        break;
    case Sign::Play: {
        p.drawEllipse(QPointF(24, 24), 15, 15);
        p.setBrush(QColor(0, 0, 0, 70));
        const QPointF tri[] = {{20, 16}, {32, 24}, {20, 32}};
        p.drawPolygon(tri, 3);
        break;
    }
    case Sign::Bars:
        // All three bars end at y 39 (27 + 12, 17 + 22, 10 + 29), so a new height needs a matching
        // top.
        p.drawRect(QRectF(10, 27, 7, 12));
        p.drawRect(QRectF(20.5, 17, 7, 22));
        p.drawRect(QRectF(31, 10, 7, 29));
        break;
    case Sign::ListIn:
    case Sign::ListOut: {
        p.drawPath(RoundRect(10, 9, 24, 30, 3));
        p.setPen(QPen(QColor(0, 0, 0, 70), 2, Qt::SolidLine, Qt::RoundCap));
        for (int y : {17, 23, 29})
            p.drawLine(15, y, 28, y);
        // Without this the disc would be outlined with the dark pen of the list's lines.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(35, 33), 8, 8);
        SkinPaintKit::CentredText(p, QRectF(27, 25.5, 16, 16), sign == Sign::ListIn ? QStringLiteral("收")
                                                                                    : QStringLiteral("付"),
                                  10, 700, QColor(0, 0, 0, 95));
        break;
    }
    case Sign::Pie:
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. This pie
        // runs from 90 through 270 degrees and leaves the upper right quarter open; the paler
        // quarter fills it, moved 3 pixels right and 3 up.
        p.drawPie(QRectF(9, 9, 30, 30), 90 * 16, 270 * 16);
        p.setBrush(QColor(255, 255, 255, 170));
        p.drawPie(QRectF(12, 6, 30, 30), 0, 90 * 16);
        break;
    case Sign::Rise:
        Stroke(p, 3.4);
        p.drawPolyline(QPolygonF({{9, 34}, {19, 24}, {26, 30}, {38, 16}}));
        p.drawPolyline(QPolygonF({{31, 15}, {38.5, 15}, {38.5, 22.5}}));
        p.drawLine(QPointF(9, 40), QPointF(39, 40));
        break;
    case Sign::Printer:
        p.drawRect(QRectF(15, 8, 18, 9));
        p.drawPath(RoundRect(8, 18, 32, 14, 3));
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawRect(QRectF(15, 28, 18, 12));
        break;
    case Sign::Sync:
        Stroke(p, 3.4);
        // The arcs cover 30 to 180 and 210 to 360 degrees, which leaves two gaps of 30 degrees.
        p.drawArc(QRectF(11, 11, 26, 26), 30 * 16, 150 * 16);
        p.drawArc(QRectF(11, 11, 26, 26), 210 * 16, 150 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({{34, 8}, {37, 19}, {27, 16}}));
        // This arrowhead is the other one turned half round about the centre (24, 24): (34, 8)
        // becomes (14, 40). Move both together.
        p.drawPolygon(QPolygonF({{14, 40}, {11, 29}, {21, 32}}));
        break;
    case Sign::Note:
        p.drawPath(RoundRect(11, 10, 26, 30, 3));
        p.setPen(QPen(QColor(0, 0, 0, 70), 2, Qt::SolidLine, Qt::RoundCap));
        for (int y : {19, 25, 31})
            p.drawLine(16, y, 32, y);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 60));
        for (int x : {17, 24, 31})
            p.drawEllipse(QPointF(x, 10), 1.8, 1.8);
        break;
    case Sign::Calculator:
        p.drawPath(RoundRect(12, 7, 24, 34, 4));
        p.setBrush(QColor(0, 0, 0, 65));
        p.drawRect(QRectF(16, 11, 16, 7));
        // Keys 4 wide at a step of 6 span x 16 to 32, the same width as the display above them.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                p.drawRect(QRectF(16 + c * 6, 22 + r * 6, 4, 4));
        break;
    case Sign::Calendar:
        p.drawPath(RoundRect(9, 11, 30, 28, 3));
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawRect(QRectF(9, 17, 30, 2));
        // The day is a fixed drawing, not the current date.
        SkinPaintKit::CentredText(p, QRectF(9, 19, 30, 20), QStringLiteral("28"), 13, 700, QColor(0, 0, 0, 95));
        p.setBrush(Qt::white);
        p.drawPath(RoundRect(15, 7, 4, 8, 2));
        p.drawPath(RoundRect(29, 7, 4, 8, 2));
        break;
    case Sign::Chat: {
        QPainterPath bubble = RoundRect(8, 10, 32, 22, 8);
        QPainterPath tail;
        tail.moveTo(15, 30); tail.lineTo(13, 39); tail.lineTo(23, 31);
        tail.closeSubpath();
        // Joining bubble and tail first makes them one shape with no seam where they overlap.
        p.drawPath(bubble.united(tail));
        p.setBrush(QColor(0, 0, 0, 65));
        for (int x : {17, 24, 31})
            p.drawEllipse(QPointF(x, 21), 2.2, 2.2);
        break;
    }
    case Sign::Cloud: {
        QPainterPath cloud;
        cloud.addEllipse(QPointF(18, 27), 8, 8);
        cloud.addEllipse(QPointF(27, 21), 10, 10);
        cloud.addEllipse(QPointF(34, 28), 7, 7);
        // The two outer circles and this rectangle all end at y 35, which gives the cloud its flat
        // base.
        cloud.addRect(QRectF(18, 27, 16, 8));
        p.drawPath(cloud.simplified());
        break;
    }
    case Sign::Barcode: {
        // Widths alternate between bar and gap, starting with a bar. The loop's bound of 12 must
        // match the number of entries.
        const qreal bars[] = {2, 1, 3, 1, 1, 2, 1, 3, 2, 1, 1, 2};
        qreal x = 10;
        for (int i = 0; i < 12; ++i) {
            if (i % 2 == 0)
                p.drawRect(QRectF(x, 12, bars[i] * 1.6, 24));
            // Every entry moves x, drawn or not: the first bar covers 10 to 13.2, x goes on to
            // 14.1, and the gap entry takes it to 16.6, where the second bar starts.
            x += bars[i] * 1.6 + 0.9;
        }
        break;
    }
    case Sign::Phone:
        p.drawPath(RoundRect(15, 7, 18, 34, 4));
        p.setBrush(QColor(0, 0, 0, 65));
        p.drawRect(QRectF(18, 12, 12, 20));
        p.drawEllipse(QPointF(24, 36.5), 1.8, 1.8);
        break;
    case Sign::Plus:
        p.drawPath(RoundRect(21, 10, 6, 28, 3));
        p.drawPath(RoundRect(10, 21, 28, 6, 3));
        break;
    case Sign::Letter:
        // An empty name gives an empty text, so the tile then carries no letter.
        SkinPaintKit::CentredText(p, QRectF(0, 1, 48, 46), name.left(1), 24, 700, Qt::white);
        break;
    }
}

// Colours of tiles whose function has no look of its own, by the name.
Look FallbackLook(const QString& name)
{
    static const unsigned palette[][2] = {{0x6FA8E8, 0x3F78C0}, {0x72C48E, 0x3F9A5F}, {0xF0A05A, 0xD2702A},
                                          {0xA58BE0, 0x7559BD}, {0x5CC3C8, 0x2A9498}, {0xE9808E, 0xC44C5E}};
    // The choice depends on the name alone, so a function keeps its colours from one painting to
    // the next. The divisor is the number of palette rows, here 6, and follows when a row is
    // added.
    const unsigned* c = palette[qHash(name) % (sizeof(palette) / sizeof(palette[0]))];
    return {Sign::Letter, c[0], c[1]};
}

}  // namespace

namespace FunIconPainter {

QImage Drawn(const QString& funcCode, const QString& name)
{
    const auto it = Looks().constFind(funcCode);
    const Look look = it != Looks().constEnd() ? *it : FallbackLook(name);
    QImage icon(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; without the fill the corners outside the tile would show
    // garbage.
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 28));
    // The shadow has the tile's size but lies 2 pixels lower, so it shows only along the bottom
    // edge.
    p.drawPath(RoundRect(2, 3, 44, 44, 10));
    // The gradient runs from y 1 to 45, exactly the tile's height, so both colours are reached at
    // its edges.
    QLinearGradient g(0, 1, 0, 45);
    g.setColorAt(0, Hex(look.top));
    g.setColorAt(1, Hex(look.bottom));
    p.setBrush(g);
    p.drawPath(RoundRect(2, 1, 44, 44, 10));
    // A soft gloss over the upper half.
    QLinearGradient gloss(0, 1, 0, 24);
    gloss.setColorAt(0, QColor(255, 255, 255, 70));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(gloss);
    p.drawPath(RoundRect(3, 2, 42, 22, 9));
    DrawSign(p, look.sign, name);
    return icon;
}

QImage Icon(const CAppInfo& record)
{
    QImage base;
    // The picture has its own alpha and is only converted; the bitmap has none and gets it from
    // the magenta key.
    if (!record.iconPicture.isNull())
        base = record.iconPicture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    else if (!record.iconBitmap.isNull())
        base = SkinDraw::KeyedImage(record.iconBitmap, SkinColor::kMagenta);
    // Covers a record without pictures as well as a conversion that gave nothing.
    if (base.isNull())
        return Drawn(record.FuncCode, record.FuncName);
    // The proportions are kept, so the result need not be square: 64 x 32 becomes 48 x 24.
    if (base.size() != QSize(kIconSize, kIconSize))
        base = base.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return base;
}

QImage Greyed(const QImage& icon)
{
    // This format stores colours not multiplied by alpha, so the loop can lighten the colour and
    // lower the alpha independently.
    QImage grey = icon.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            // The grey value is squeezed into 150 to 250: black becomes 150, a grey of 102 becomes
            // 190 and white 250.
            const QRgb c = line[x];
            // Lightened grey, half as opaque: clearly out of reach, still
            // recognisable.
            const int v = 150 + qGray(c) * 100 / 255;
            // Alpha falls to three fifths, 255 to 153, while transparent pixels stay at 0.
            line[x] = qRgba(v, v, v, qAlpha(c) * 3 / 5);
        }
    }
    return grey;
}

}  // namespace FunIconPainter
