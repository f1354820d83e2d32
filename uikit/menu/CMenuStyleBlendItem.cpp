// Drawing one menu item of the blue gradient style.
#include "CMenuStyleBlend.h"

#include "MenuIconVariants.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionMenuItem>

using MenuColors::Sys;

namespace {

// The check mark of a checked item, centred in the glyph box.
void DrawCheckMark(QPainter& p, const QRect& box, const QColor& color)
{
    // The QRectF centre keeps half pixels that QRect::center() would round away. For a 24 × 16 box
    // at the origin it is (12, 8), and the tick runs from (8.5, 7.5) through (11, 10.5) to (16,
    // 5).
    const QPointF c = QRectF(box).center();
    QPainterPath tick;
    tick.moveTo(c.x() - 3.5, c.y() - 0.5);
    tick.lineTo(c.x() - 1.0, c.y() + 2.5);
    tick.lineTo(c.x() + 4.0, c.y() - 3.0);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
    p.restore();
}

// The bullet of the chosen item of an exclusive group.
void DrawBullet(QPainter& p, const QRect& box, const QColor& color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(box).center(), 3.0, 3.0);
    p.restore();
}

// The triangle spans right - 10 to right - 6, inside the 15 pixels that DrawItem keeps free at the
// right, so it does not touch the accelerator text.
void DrawSubMenuArrow(QPainter& p, const QRect& item, const QColor& color)
{
    const int cx = item.right() - 8;
    const int cy = item.center().y();
    QPainterPath arrow;
    arrow.moveTo(cx - 2, cy - 4);
    arrow.lineTo(cx + 2, cy);
    arrow.lineTo(cx - 2, cy + 4);
    arrow.closeSubpath();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(arrow);
    p.restore();
}

}  // namespace

// Paints in layers, each over the one before: column and white ground, selection, text, check box,
// icon or glyph, arrow. The selection covers both grounds, so it must come before anything that
// has to stay visible on it.
void CMenuStyleBlend::DrawItem(QPainter& p, const QStyleOptionMenuItem& opt, const ItemLook& look)
{
    const Sys& sys = Sys::Fixed();
    const QRect item = opt.rect;
    const QRect column(item.left(), item.top(), look.iconCell.width() + kColumnExtra, item.height());
    QRect text(column.right() + 1, item.top(), item.right() - column.right(), item.height());

    p.save();
    DrawGradient(p, column, kColumnFrom, kColumnTo, true);
    p.fillRect(text, Qt::white);
    // The insets apply only now, after the white fill, which has to reach the column and the
    // item's right edge.
    text.adjust(kTextIndent, 0, -kTextRightInset, 0);

    // A separator ends here, so it never shows a selection, text or icon. In a 3 pixel row the
    // line falls on the middle pixel.
    if (opt.menuItemType == QStyleOptionMenuItem::Separator) {
        // Across the whole width, icon column included.
        p.fillRect(QRect(item.left() + 1, text.center().y(), item.width() - 1, 1), SkinColor::ToQColor(kSeparator));
        p.restore();
        return;
    }

    const bool selected = opt.state & QStyle::State_Selected;
    const bool enabled = opt.state & QStyle::State_Enabled;
    // A border of 0 counts as unset, so plain black cannot be chosen through the look. High
    // contrast overrides both sources.
    COLORREF pen = look.selBorder ? look.selBorder : sys.highlight;
    if (sys.highContrast)
        pen = sys.buttonText;
    if (selected) {
        DrawGradient(p, item, kSelectionTop, kSelectionBottom, false);
        // Framed with the selection-border colour, so the hover reads on
        // any screen.
        p.setPen(SkinColor::ToQColor(pen));
        p.setBrush(Qt::NoBrush);
        p.drawRect(item.adjusted(0, 0, -1, -1));
    }

    // A disabled item is grey even when the look sets a text colour. In high contrast an enabled
    // item takes the window text colour unless it is selected.
    COLORREF textColor = look.text ? look.text : sys.menuText;
    if (!enabled)
        textColor = sys.grayText;
    else if (sys.highContrast && !selected)
        textColor = sys.windowText;
    if (!opt.text.isEmpty()) {
        // The label ends at the first tab and the accelerator starts after the last:
        // "Open\tx\tCtrl+O" gives "Open" and "Ctrl+O". Both are drawn into the same rectangle, one
        // from each side.
        const qsizetype tab = opt.text.indexOf(QLatin1Char('\t'));
        const QString label = tab < 0 ? opt.text : opt.text.left(tab);
        const QString accel = tab < 0 ? QString() : opt.text.mid(opt.text.lastIndexOf(QLatin1Char('\t')) + 1);
        QFont font = opt.font;
        if (opt.menuItemType == QStyleOptionMenuItem::DefaultItem)
            font.setWeight(QFont::Bold);
        p.setFont(font);
        p.setPen(SkinColor::ToQColor(textColor));
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, label);
        if (!accel.isEmpty())
            p.drawText(text, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, accel);
    }

    const bool checked = opt.checkType != QStyleOptionMenuItem::NotCheckable && opt.checked;
    const QColor glyphColor = SkinColor::ToQColor(enabled ? sys.menuText : sys.grayText);
    // The glyph box: the column resized to the icon cell's height (16 of
    // the 22 pixels of an item).
    const int grow = (look.iconCell.height() - column.height()) / 2;
    // A 22 pixel row with a 16 pixel cell gives grow = -3, which moves the top down and the bottom
    // up by 3. The width stays that of the column.
    const QRect glyphBox = column.adjusted(0, -grow, 0, grow);
    if (checked) {
        // Drawn before the icon, which then lies on the box. With a 1 pixel pen drawRect covers
        // one pixel more than the rectangle's size, hence the further - 1 below.
        const QRect box = column.adjusted(1, 1, -2, -1);
        p.setPen(SkinColor::ToQColor(pen));
        p.setBrush(SkinColor::ToQColor(selected ? kCheckSelected : kCheck));
        p.drawRect(box.adjusted(0, 0, -1, -1));
    }
    const QImage icon = opt.icon.isNull() ? QImage() : opt.icon.pixmap(look.iconCell).toImage();
    if (!icon.isNull()) {
        QPoint at(column.left() + 3, column.top() + (column.height() - icon.height()) / 2);
        // QIcon may return a smaller picture than asked for; one 10 pixels wide in a 16 pixel cell
        // moves right by 3.
        if (icon.width() < look.iconCell.width())
            at.rx() += (look.iconCell.width() - icon.width()) / 2;
        if (!enabled) {
            p.drawImage(at, MenuIconVariants::Grayed(icon));
        } else if (selected) {
            const COLORREF sel = look.selFill ? look.selFill : MenuColors::GetSelectionColor(sys);
            // The icon looks lifted: its shadow goes one pixel down and right, the icon one pixel
            // up and left, so they lie 2 pixels apart. A checked icon stays in place, centred on
            // its box.
            if (!checked) {
                p.drawImage(at + QPoint(1, 1), MenuIconVariants::Silhouette(icon, MenuColors::DarkShadeColor(sel)));
                at -= QPoint(1, 1);
            }
            p.drawImage(at, icon);
        } else {
            p.drawImage(at, MenuIconVariants::Darkened(icon));
        }
    } else if (checked) {
        if (opt.checkType == QStyleOptionMenuItem::Exclusive)
            DrawBullet(p, glyphBox, glyphColor);
        else
            DrawCheckMark(p, glyphBox, glyphColor);
    }
    // The arrow takes the text's colour, so it greys with a disabled item.
    if (opt.menuItemType == QStyleOptionMenuItem::SubMenu)
        DrawSubMenuArrow(p, item, SkinColor::ToQColor(textColor));
    p.restore();
}
