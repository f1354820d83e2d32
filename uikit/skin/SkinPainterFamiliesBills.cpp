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

// The print button pair: the left half "打印", the right half the preview.
const Look kFourLooks[4] = {{0xFFFFFF, 0xE6ECF3, 0x9DAFC4, 0x50627A},
                            {0xFFFFFF, 0xEAF4FE, 0x4DA3E8, 0x2A6FB8},
                            {0xD7DFE8, 0xEEF2F6, 0x7F93AB, 0x22344C},
                            {0xF4F4F4, 0xEBEBEB, 0xCFCFCF, 0xAFB7C2}};
const char* const kFourNames[4] = {"nomal", "on", "press", "disable"};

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

void PaintPrintHalf(QPainter& p, const QSize& s, const Look& l, bool left)
{
    const unsigned corners = left ? (TopLeft | BottomLeft) : (TopRight | BottomRight);
    GradientBox(p, QRectF(0, 0, s.width(), s.height()), 3, Hex(l.top), Hex(l.bottom), Hex(l.border), corners);
    if (!left) {
        // The small arrow of the preview half.
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath arrow;
        const qreal cx = s.width() / 2.0;
        const qreal cy = s.height() / 2.0;
        arrow.moveTo(cx - 4, cy - 2);
        arrow.lineTo(cx + 4, cy - 2);
        arrow.lineTo(cx, cy + 3);
        arrow.closeSubpath();
        p.fillPath(arrow, Hex(l.ink));
    }
}

// The drawn scroll bar beside the item grid while all rows fit.
void PaintVerBar(QPainter& p, const QSize& s, int part)
{
    p.fillRect(QRect(QPoint(0, 0), s), Hex(0xF0F0F0));
    VLine(p, 0, 0, s.height() - 1, Hex(0xD9D9D9));
    if (part == 1)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tri;
    const qreal cx = s.width() / 2.0;
    const qreal cy = s.height() / 2.0;
    if (part == 0) {
        tri.moveTo(cx - 3.5, cy + 2);
        tri.lineTo(cx + 3.5, cy + 2);
        tri.lineTo(cx, cy - 2);
    } else {
        tri.moveTo(cx - 3.5, cy - 2);
        tri.lineTo(cx + 3.5, cy - 2);
        tri.lineTo(cx, cy + 2);
    }
    tri.closeSubpath();
    p.fillPath(tri, Hex(0xA0A0A0));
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
    const char* const cashierNames[3] = {"normal", "on", "press"};
    for (int i = 0; i < 3; ++i) {
        const Look l = kThreeLooks[i];
        t.Add(QStringLiteral("skin2/alipay_%1.bmp").arg(QLatin1String(cashierNames[i])), QSize(25, 25),
              [l](QPainter& p, const QSize& s) { PaintCashier(p, s, l); });
    }
    for (int i = 0; i < 4; ++i) {
        const Look l = kFourLooks[i];
        const QString state = QLatin1String(kFourNames[i]);
        t.Add(QStringLiteral("skin2/btn/btn_printl_%1.bmp").arg(state), QSize(60, 25),
              [l](QPainter& p, const QSize& s) { PaintPrintHalf(p, s, l, true); });
        t.Add(QStringLiteral("skin2/btn/btn_printr_%1.bmp").arg(state), QSize(40, 25),
              [l](QPainter& p, const QSize& s) { PaintPrintHalf(p, s, l, false); });
    }
    t.Add(QStringLiteral("skin2/verbar/verbar_up.bmp"), QSize(15, 18),
          [](QPainter& p, const QSize& s) { PaintVerBar(p, s, 0); });
    t.Add(QStringLiteral("skin2/verbar/verbar.bmp"), QSize(15, 40),
          [](QPainter& p, const QSize& s) { PaintVerBar(p, s, 1); });
    t.Add(QStringLiteral("skin2/verbar/verbar_down.bmp"), QSize(15, 18),
          [](QPainter& p, const QSize& s) { PaintVerBar(p, s, 2); });
}

}  // namespace SkinPainterFamilies
