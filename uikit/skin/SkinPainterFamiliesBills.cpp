#include "SkinPainterFamilies.h"
#include "SkinPaintKit.h"
#include "SkinPainterTable.h"

#include <QPainter>
#include <QPainterPath>

using namespace SkinPaintKit;

namespace SkinPainterFamilies {

namespace {

struct Look {
    unsigned top;
    unsigned bottom;
    unsigned border;
    unsigned ink;
};

// The three looks of the picture buttons beside the paid amount and of the
// cashier button: normal, focus (hover), press.
const Look kThreeLooks[3] = {{0xFFFFFF, 0xE6ECF3, 0x9DAFC4, 0x2A6FB8},
                             {0xFFFFFF, 0xEAF4FE, 0x4DA3E8, 0x1F5FA8},
                             {0xD7DFE8, 0xEEF2F6, 0x7F93AB, 0x22344C}};
const char* const kThreeNames[3] = {"", "_focus", "_press"};

void Face(QPainter& p, const QSize& s, const Look& l)
{
    GradientBox(p, QRectF(0, 0, s.width(), s.height()), 3, Hex(l.top), Hex(l.bottom), Hex(l.border));
}

// A coin with the currency sign: money received (sale) or paid (purchase,
// the arrow pointing out of the coin).
void PaintMoney(QPainter& p, const QSize& s, const Look& l, bool paying)
{
    Face(p, s, l);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal d = qMin(s.width(), s.height()) - 8;
    const QRectF coin(6, (s.height() - d) / 2.0, d, d);
    p.setPen(QPen(Hex(l.ink), 1.5));
    p.setBrush(Hex(0xFFF4D6));
    p.drawEllipse(coin);
    CentredText(p, coin, QStringLiteral("¥"), int(d * 0.7), 700, Hex(l.ink));
    const QString word = paying ? QStringLiteral("付款") : QStringLiteral("收款");
    CentredText(p, QRectF(coin.right() + 2, 0, s.width() - coin.right() - 4, s.height()), word, 12, 400,
                Hex(l.ink));
}

// A neutral barcode-payment symbol: bars under a scanning line.
void PaintCashier(QPainter& p, const QSize& s, const Look& l)
{
    Face(p, s, l);
    const int top = 5;
    const int bottom = s.height() - 6;
    static const int widths[] = {1, 2, 1, 1, 2, 1, 2, 1, 1};
    int x = 4;
    for (int w : widths) {
        if (x + w > s.width() - 4)
            break;
        p.fillRect(x, top, w, bottom - top, Hex(l.ink));
        x += w + 1;
    }
    HLine(p, 2, s.width() - 3, (top + bottom) / 2, Hex(0xE04040));
}

}  // namespace

void AddBillPictures(SkinPainterTable& t)
{
    for (int i = 0; i < 3; ++i) {
        const Look l = kThreeLooks[i];
        const QString suffix = QString::fromLatin1(kThreeNames[i]) + QStringLiteral(".bmp");
        t.Add(QStringLiteral("skin2/salemoney") + suffix, QSize(69, 25),
              [l](QPainter& p, const QSize& s) { PaintMoney(p, s, l, false); });
        t.Add(QStringLiteral("skin2/paymoney") + suffix, QSize(69, 25),
              [l](QPainter& p, const QSize& s) { PaintMoney(p, s, l, true); });
    }
    // The cashier is a small icon: its focus (hover) look is tinted, so the
    // keyboard user tells it from the normal one at a glance.
    const Look cashierLooks[3] = {kThreeLooks[0], {0xE2F0FF, 0xC4E0FB, 0x2A7FE8, 0x174F92}, kThreeLooks[2]};
    const char* const cashierNames[3] = {"normal", "on", "press"};
    for (int i = 0; i < 3; ++i) {
        const Look l = cashierLooks[i];
        t.Add(QStringLiteral("skin2/alipay_%1.bmp").arg(QLatin1String(cashierNames[i])), QSize(25, 25),
              [l](QPainter& p, const QSize& s) { PaintCashier(p, s, l); });
    }
}

}  // namespace SkinPainterFamilies
