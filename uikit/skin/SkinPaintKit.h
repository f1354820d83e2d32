#pragma once
#include "SkinColor.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QSize>

#include <functional>

class QPainter;

// Small drawing pieces shared by the picture painters.
namespace SkinPaintKit {

// 0xRRGGBB as a colour (the web notation, easier to read in a palette).
[[nodiscard]] inline QColor Hex(unsigned rgb, int alpha = 255)
{
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF), alpha);
}

// 0xRRGGBB as a COLORREF (for mattes and keys).
[[nodiscard]] constexpr COLORREF Ref(unsigned rgb)
{
    return SkinColor::Rgb(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

// Which corners of a box are rounded.
enum Corner : unsigned { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8, AllCorners = 15 };

// A rectangle path with the chosen corners rounded.
[[nodiscard]] QPainterPath BoxPath(const QRectF& r, qreal radius, unsigned corners = AllCorners);

// A box filled with a vertical gradient and framed with a 1-pixel line
// lying inside the rectangle; an invalid border colour draws no frame.
void GradientBox(QPainter& p, const QRectF& r, qreal radius, const QColor& top, const QColor& bottom,
                 const QColor& border, unsigned corners = AllCorners);

// A 1-pixel line of full pixels from (x0, y) to (x1, y), inclusive.
void HLine(QPainter& p, int x0, int x1, int y, const QColor& c);
void VLine(QPainter& p, int x, int y0, int y1, const QColor& c);

// Runs the painter into a picture of the size and draws it mirrored left
// to right (the right-hand pieces are mirrors of the left-hand ones).
void Mirrored(QPainter& p, const QSize& size, const std::function<void(QPainter&, const QSize&)>& paint);

// A text centred in the rectangle, as an outline filled in the colour.
void CentredText(QPainter& p, const QRectF& r, const QString& text, int pixelSize, int weight, const QColor& c);

}  // namespace SkinPaintKit
