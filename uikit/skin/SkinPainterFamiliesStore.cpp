/*
 * Registers the pictures of a row of command tiles in four states, a bag icon, a title band and
 * two edge lines. Registration draws nothing: the table stores a lambda for each key and runs it
 * when that picture is rendered. The state number ties the parts together, as it picks the key's
 * suffix from kStates, the colour change in Shade and the strength of the shine, so these must
 * agree on the order.
 */
#include "SkinPainterFamilies.h"
#include "SkinPaintKit.h"
#include "SkinPainterTable.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

using namespace SkinPaintKit;

namespace SkinPainterFamilies {

namespace {

// Picture states: normal, on (hover), press, disable.
constexpr const char* kStates[] = {"normal", "on", "press", "disable"};

struct StoreTile {
    const char* stem;
    unsigned light;
    unsigned dark;
    const char* glyph;
};

// The hub's five commands: a rounded tile with a glyph of the command.
constexpr StoreTile kTiles[] = {
    {"tbshop", 0xFF9A4D, 0xE8590C, "店"}, {"tbprod", 0x6CB6F5, 0x236FC4, "货"},
    {"tbbill", 0x5CCB8A, 0x238B4E, "单"}, {"tbrefund", 0xF58C8C, 0xC43D3D, "退"},
    {"tbexp", 0xB497E8, 0x6A45B8, "递"},
};

// The other states are worked out from the normal colour, so a tile needs just one pair of
// colours. Any state outside 1 to 3 leaves the colour as it is.
QColor Shade(unsigned rgb, int state)
{
    QColor c = Hex(rgb);
    if (state == 1)
        return c.lighter(112);
    if (state == 2)
        return c.darker(115);
    if (state == 3) {
        // qGray weighs green most and blue least, so the grey keeps the brightness the eye saw in
        // the colour.
        const int g = qGray(c.rgb());
        return QColor(g, g, g);
    }
    return c;
}

}  // namespace

void AddStorePictures(SkinPainterTable& t)
{
    for (const StoreTile& tile : kTiles) {
        for (int s = 0; s < 4; ++s) {
            // Tile tbshop in state 1 gives "skin2/dialog/tbshop_on.bmp".
            const QString key = QStringLiteral("skin2/dialog/%1_%2.bmp").arg(QLatin1String(tile.stem),
                                                                              QLatin1String(kStates[s]));
            // The tile and state are copied into the lambda because it runs long after the loop
            // has ended.
            t.Add(key, QSize(64, 64), [tile, s](QPainter& p, const QSize& size) {
                const QRectF r(3, 3, size.width() - 6, size.height() - 6);
                GradientBox(p, r, 12, Shade(tile.light, s), Shade(tile.dark, s), Shade(tile.dark, s).darker(120));
                const QRectF shine(6, 6, size.width() - 12, size.height() / 2.0 - 6);
                p.setPen(Qt::NoPen);
                p.setBrush(Hex(0xFFFFFF, s == 3 ? 40 : 70));
                p.drawPath(BoxPath(shine, 9));
                CentredText(p, r.adjusted(0, 1, 0, 1), QString::fromUtf8(tile.glyph), 30, 700, Hex(0xFFFFFF));
            });
        }
    }
    // The small icon of the store pop-ups: a shopping bag.
    t.Add(QStringLiteral("skin2/funicon/f3060_s.bmp"), QSize(16, 16), [](QPainter& p, const QSize& s) {
        const QRectF bag(2.5, 5.5, s.width() - 5, s.height() - 7);
        GradientBox(p, bag, 2, Hex(0xFF9A4D), Hex(0xE8590C), Hex(0xB8470A));
        p.setPen(QPen(Hex(0xB8470A), 1.2));
        p.setBrush(Qt::NoBrush);
        // QPainter counts angles in sixteenths of a degree, so 180 * 16 is the half circle over
        // the top: the bag's handle, from x 5 to 11.
        p.drawArc(QRectF(5, 1.5, s.width() - 10, 8), 0, 180 * 16);
    });
    // The section title bands of the delivery dialog and the lines that
    // edge each section's area left and right.
    t.Add(QStringLiteral("skin2/welcome/titlebg.bmp"), QSize(10, 25), [](QPainter& p, const QSize& s) {
        QLinearGradient fill(0, 0, 0, s.height());
        fill.setColorAt(0, Hex(0xF4F9FE));
        fill.setColorAt(1, Hex(0xDDEBF8));
        p.fillRect(QRect(QPoint(0, 0), s), fill);
        HLine(p, 0, s.width(), 0, Hex(0xB9D3EC));
        HLine(p, 0, s.width(), s.height() - 1, Hex(0xB9D3EC));
    });
    for (const char* name : {"skin2/welcome/line1.bmp", "skin2/welcome/line2.bmp"}) {
        t.Add(QLatin1String(name), QSize(1, 10),
              [](QPainter& p, const QSize& s) { VLine(p, 0, 0, s.height(), Hex(0xB9D3EC)); });
    }
}

}  // namespace SkinPainterFamilies
