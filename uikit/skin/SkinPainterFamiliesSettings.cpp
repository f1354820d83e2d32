#include "SkinPainterFamilies.h"
#include "SkinPaintKit.h"
#include "SkinPainterTable.h"

#include <QPainter>

using namespace SkinPaintKit;

namespace SkinPainterFamilies {

namespace {

// The program's logo at the size of the about box: the balance of the
// small logo, drawn in fractions of the tile so that it stays sharp.
void PaintBigLogo(QPainter& p, const QSize& s)
{
    const qreal w = s.width();
    const qreal h = s.height();
    GradientBox(p, QRectF(1, 1, w - 2, h - 2), w / 6, Hex(0x5AA8EE), Hex(0x1F5FAE), Hex(0x1B528F));
    // A soft shine over the upper half.
    QLinearGradient shine(0, 0, 0, h / 2);
    shine.setColorAt(0, Hex(0xFFFFFF, 110));
    shine.setColorAt(1, Hex(0xFFFFFF, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawPath(BoxPath(QRectF(3, 3, w - 6, h / 2 - 3), w / 8));

    const QColor white = Hex(0xFFFFFF);
    const qreal beamY = h * 0.27;
    p.setBrush(white);
    p.drawRect(QRectF(w * 0.47, h * 0.18, w * 0.06, h * 0.58));      // post
    p.drawRect(QRectF(w * 0.16, beamY, w * 0.68, h * 0.05));          // beam
    p.drawRect(QRectF(w * 0.32, h * 0.74, w * 0.36, h * 0.06));      // foot
    p.drawEllipse(QPointF(w / 2, h * 0.18), w * 0.05, w * 0.05);    // knob
    p.setPen(QPen(white, std::max(1.0, w / 40)));
    for (const qreal x : {w * 0.24, w * 0.76}) {
        // The strings, then the pan below them.
        p.drawLine(QPointF(x, beamY + h * 0.04), QPointF(x - w * 0.1, h * 0.56));
        p.drawLine(QPointF(x, beamY + h * 0.04), QPointF(x + w * 0.1, h * 0.56));
        QPainterPath pan;
        pan.moveTo(x - w * 0.13, h * 0.56);
        pan.arcTo(QRectF(x - w * 0.13, h * 0.48, w * 0.26, h * 0.16), 180, 180);
        pan.closeSubpath();
        p.fillPath(pan, white);
    }
}

}  // namespace

void AddSettingsPictures(SkinPainterTable& t)
{
    t.Add(QStringLiteral("skin2/logo_big.bmp"), QSize(48, 48), PaintBigLogo, SkinColor::kMagenta, Ref(0xF7FCFF));
}

}  // namespace SkinPainterFamilies
