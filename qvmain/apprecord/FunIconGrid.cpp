/*
 * Computes where the items of an icon grid lie and draws them. Layout turns an index into an icon
 * rectangle, and the frame, name, badge and mark are all offsets from that rectangle, so moving
 * the icon moves the whole item. Pictures are keyed when loaded, and PaintItem only draws those
 * that are not null, which is how a missing file or an unset frame is passed over.
 */
#include "FunIconGrid.h"

#include "FocusFrame.h"

#include "CAppInfo.h"
#include "FunIconPainter.h"

#include <SkinColor.h>
#include <SkinDraw.h>
#include <SkinFont.h>
#include <SkinPaintKit.h>

#include <QPainter>

#include <algorithm>

namespace FunIconGrid {

QRect Layout::IconRect(int index) const
{
    // Guards the division when perRow is 0 or less. With 8 per row, index 9 is row 1, column 1: 86
    // pixels right and one row height down.
    const int columns = std::max(1, perRow);
    const int row = index / columns;
    const int column = index % columns;
    return QRect(firstIcon.x() + column * kPitch, firstIcon.y() + row * rowHeight, kIconSize, kIconSize);
}

QRect Layout::CellRect(int index) const
{
    const QRect icon = IconRect(index);
    return QRect(icon.left() - kMargin, icon.top(), kCellSize, kCellSize);
}

// Cells are 80 wide at a pitch of 86, so a point in the 6-pixel gap between two of them hits
// nothing.
int Layout::HitTest(const QPoint& pos, int count) const
{
    for (int i = 0; i < count; ++i)
        if (CellRect(i).contains(pos))
            return i;
    return -1;
}

QRect FrameRect(const QRect& icon) { return icon.adjusted(-kMargin, -10, kMargin, 22); }

QRect NameRect(const QRect& icon)
{
    // QRect's bottom is the last pixel inside: an icon at y 13 ends at 60, so the name runs from
    // 66 to 90.
    const QRect frame = FrameRect(icon);
    return QRect(QPoint(frame.left(), icon.bottom() + 1 + 5), QPoint(frame.right(), icon.bottom() + 30));
}

QRect BadgeRect(const QRect& icon)
{
    // The corners are inclusive, which makes the badge 22 x 22.
    const int right = icon.right() + 1;
    return QRect(QPoint(right - 20, icon.top() - 2), QPoint(right + 1, icon.top() + 19));
}

QRect MarkRect(const QRect& icon) { return QRect(icon.left(), icon.top() - 13, 22, 12); }

// The frame alone is too small: the name reaches 8 pixels below it and the mark 3 above.
QRect TileRect(const QRect& icon) { return FrameRect(icon).united(NameRect(icon)).united(MarkRect(icon)); }

namespace {

QImage Keyed(const char* path)
{
    const QImage picture = SkinDraw::LoadBitmapFile(QString::fromLatin1(path));
    return picture.isNull() ? picture : SkinDraw::KeyedImage(picture, SkinColor::kMagenta);
}

}  // namespace

Pictures Pictures::Load()
{
    return {Keyed("\\Skin2\\FunIcon\\selected.png"), Keyed("\\Skin2\\FunIcon\\select_gray.bmp"),
            Keyed("\\Skin2\\FunIcon\\mng_start.bmp"), Keyed("\\Skin2\\FunIcon\\mng_stop.bmp")};
}

QImage MarkOf(const CAppInfo& record)
{
    const QImage mark = record.Mark();
    return mark.isNull() ? QImage() : SkinDraw::KeyedImage(mark, SkinColor::kMagenta);
}

RecordPictures RecordPictures::Of(const CAppInfo& record) { return {FunIconPainter::Icon(record), MarkOf(record)}; }

void PaintItem(QPainter& p, const QRect& icon, const Item& item, const Pictures& pictures)
{
    const QImage& frame = item.frame == Frame::Hover ? pictures.hover
                          : item.frame == Frame::Off ? pictures.off
                                                     : QImage();
    if (!frame.isNull())
        p.drawImage(FrameRect(icon), frame);
    // Only the icon shifts when pressed; frame, badge and name stay put.
    if (item.icon && !item.icon->isNull())
        p.drawImage(item.pressed ? icon.translated(1, 1) : icon, *item.icon);
    const QImage& badge = item.badge == Badge::On    ? pictures.badgeOn
                          : item.badge == Badge::Off ? pictures.badgeOff
                                                     : QImage();
    if (!badge.isNull())
        p.drawImage(BadgeRect(icon), badge);
    if (!item.mark.isNull())
        p.drawImage(MarkRect(icon), item.mark);
    const QRect name = NameRect(icon);
    p.save();
    p.setFont(SkinFont::Default());
    p.setPen(item.dimmed ? QColor(0xA8, 0xA8, 0xA8) : SkinPaintKit::Hex(kNameColour));
    p.drawText(name, Qt::AlignHCenter | Qt::AlignTop,
               p.fontMetrics().elidedText(item.name, Qt::ElideRight, name.width()));
    p.restore();
    if (item.focused)
        FocusFrame::Paint(p, FrameRect(icon));
}

}  // namespace FunIconGrid
