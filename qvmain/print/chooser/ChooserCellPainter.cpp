/*
 * Draws one chooser cell from back to front: the hover frame, the icon, then the name. The
 * positions derive from the icon's rectangle alone. The painter keeps the name's font and pen
 * afterwards, so a caller sets its own before drawing on.
 */
#include "ChooserCellPainter.h"

#include <CAppInfo.h>
#include <FunIconPainter.h>
#include <SkinColor.h>
#include <SkinDraw.h>
#include <SkinFont.h>

#include <QPainter>

namespace ChooserCellPainter {

void Paint(QPainter& p, const CAppInfo& item, const QRect& icon, const QString& name, bool hovered)
{
    if (hovered) {
        // Loaded once, on the first hover, and kept; if that load fails, the drawn frame below
        // stands in from then on.
        static const QImage selected = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\FunIcon\\selected.png"));
        // An icon of 48 x 48 at (20, 50) gets a frame of 80 x 80 at (4, 40).
        const QRect frame = icon.adjusted(-16, -10, 16, 22);
        if (!selected.isNull()) {
            p.drawImage(frame, selected);
        } else {
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QColor(0xA9, 0xCB, 0xEE));
            p.setBrush(QColor(0xE3, 0xF0, 0xFD));
            // Half a pixel in, so the one-pixel outline falls on pixel centres and stays sharp.
            p.drawRoundedRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
            p.restore();
        }
    }
    p.drawImage(hovered ? icon.translated(1, 1) : icon, FunIconPainter::Icon(item));
    // QRect::bottom() is the last row inside, hence the + 1: an icon at top 50 ends in row 97 and
    // its name starts at 103.
    const QRect label(icon.left() - 16, icon.bottom() + 1 + 5, icon.width() + 32, 25);
    p.setFont(SkinFont::Make(QStringLiteral("宋体"), 12));
    p.setPen(SkinColor::ToQColor(0x383838));
    p.drawText(label, Qt::AlignHCenter | Qt::AlignTop, p.fontMetrics().elidedText(name, Qt::ElideRight, label.width()));
}

}  // namespace ChooserCellPainter
