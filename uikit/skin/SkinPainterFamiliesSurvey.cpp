/*
 * Registers the survey's tags, one picture per impression and look, and the page behind them. The
 * words and widths come from the kImpressions table, the colours from kTagLooks, and both are
 * bound into a lambda that PaintTag serves when the table renders the key. Impressions and looks
 * are numbered from 1 in the keys but from 0 in the arrays.
 */
#include "SkinPainterFamilies.h"
#include "SkinPaintKit.h"
#include "SkinPainterTable.h"
#include "SurveyImpressions.h"

#include <QPainter>
#include <QPainterPath>

using namespace SkinPaintKit;

namespace SkinPainterFamilies {

namespace {

// The four looks of a tag: not selected, not selected under the mouse,
// selected, selected under the mouse.
struct TagLook {
    unsigned top;
    unsigned bottom;
    unsigned border;
    unsigned text;
};
// The order is part of the picture names: row 0 is picture 1. The selected looks must stay in the
// last two rows, since AddSurveyPictures draws a tick from picture 3 on.
constexpr TagLook kTagLooks[4] = {
    {0xFFFFFF, 0xF1F4F8, 0xC6D2DF, 0x5A6878},
    {0xFFFFFF, 0xE6F1FC, 0x6FAEE6, 0x2F6FB0},
    {0xFFE9B8, 0xFFD27A, 0xE0A030, 0x7A4A00},
    {0xFFF1CE, 0xFFDC93, 0xF08C00, 0x7A4A00},
};

void PaintTag(QPainter& p, const QSize& s, const QString& text, const TagLook& look, bool selected)
{
    GradientBox(p, QRectF(0.5, 0.5, s.width() - 1, s.height() - 1), 10, Hex(look.top), Hex(look.bottom),
                Hex(look.border), AllCorners);
    QRectF textBox(8, 0, s.width() - 16, s.height());
    if (selected) {
        // A tick before the words says the tag is chosen.
        QPainterPath tick;
        tick.moveTo(8, s.height() / 2.0);
        tick.lineTo(11, s.height() / 2.0 + 3);
        tick.lineTo(16, s.height() / 2.0 - 4);
        p.setPen(QPen(Hex(look.text), 1.6));
        p.drawPath(tick);
        // The words' box now starts at 17, just past the tick's end at 16, so the text is centred
        // in what is left.
        textBox.adjust(9, 0, 0, 0);
    }
    CentredText(p, textBox, text, 12, QFont::Normal, Hex(look.text));
}

// The survey's background: a light page with a speech bubble on the left.
void PaintBackground(QPainter& p, const QSize& s)
{
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, Hex(0xFDFEFF));
    g.setColorAt(1, Hex(0xEEF5FC));
    p.fillRect(QRect(QPoint(), s), g);
    const QRectF bubble(28, 40, 118, 84);
    QPainterPath path;
    path.addRoundedRect(bubble, 18, 18);
    // The tail starts one pixel inside the bubble so that the two shapes overlap and simplified()
    // can join them. Without that the rim would also be drawn across the tail's root.
    path.moveTo(58, bubble.bottom() - 1);
    path.lineTo(50, bubble.bottom() + 22);
    path.lineTo(82, bubble.bottom() - 1);
    p.setPen(QPen(Hex(0x8EB6E0), 2));
    p.setBrush(Hex(0xFFFFFF));
    p.drawPath(path.simplified());
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0xF0A030));
    // The dots stand at x 62, 87 and 112, evenly about the bubble's middle at 87.
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(bubble.left() + 34 + i * 25, bubble.center().y()), 6, 6);
}

}  // namespace

void AddSurveyPictures(SkinPainterTable& t)
{
    using namespace SurveyImpressions;
    for (int n = 1; n <= kCount; ++n) {
        const Impression& im = kImpressions[n - 1];
        QString text = QString::fromUtf8(im.keyword);
        text.remove(QLatin1Char(';'));
        for (int m = 1; m <= 4; ++m) {
            const TagLook look = kTagLooks[m - 1];
            const bool selected = m >= 3;
            // Impression 2 in its third look becomes "skin2/dialog/survey/2_3.jpg".
            t.Add(QStringLiteral("skin2/dialog/survey/%1_%2.jpg").arg(n).arg(m), QSize(im.width, kTagHeight),
                  [text, look, selected](QPainter& p, const QSize& s) { PaintTag(p, s, text, look, selected); });
        }
    }
    t.Add(QStringLiteral("skin2/dialog/survey/survey_bg.jpg"), QSize(528, 310), PaintBackground);
}

}  // namespace SkinPainterFamilies
