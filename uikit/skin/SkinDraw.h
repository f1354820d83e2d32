#pragma once
#include "SkinColor.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>

class QPainter;
class QWidget;

// The drawing helpers of the skinned windows. A "bitmap" is a QImage; skin
// pictures keep their key colour (magenta for most, black for a few strips)
// where they are transparent, so the helpers treat drawn and real pictures
// alike. Colours are COLORREF values, rectangles device pixels.
namespace SkinDraw {

// Window animation flags (as the animation callers pass them).
inline constexpr unsigned kAnimateHide = 0x10000;
inline constexpr unsigned kAnimateActivate = 0x20000;
inline constexpr unsigned kAnimateBlend = 0x80000;

// The picture of a file (BMP, JPEG, PNG or GIF). Paths of the program
// folder's skin folders are looked up without regard to case and slashes,
// and a picture drawn by the program stands in for a missing skin file.
// Null when nothing can be had.
[[nodiscard]] QImage LoadBitmapFile(const QString& path);
[[nodiscard]] QSize GetBitmapSize(const QImage& bitmap);

// The whole bitmap stretched into the rectangle (source copy).
void DrawBitmap(QPainter& p, int x, int y, int w, int h, const QImage& bitmap);
// That part of the bitmap stretched into the rectangle.
void StretchDrawBitmap(QPainter& p, int x, int y, int w, int h, const QImage& bitmap,
                       int sx, int sy, int sw, int sh);
// Stretched to the rectangle with pixel replication, the key colour
// transparent, the whole picture at the alpha (0..255).
void DrawTransBitmap(QPainter& p, const QImage& bitmap, const QRect& rect, COLORREF key, int alpha);
// An application record's picture at its own size when it has one, else its
// bitmap keyed magenta into the rectangle; nothing when both are null.
void DrawImageItem(QPainter& p, const QImage& picture, const QImage& bitmap, int left, int top,
                   int right, int bottom);
// Three-part drawing: fixed ends of the edge width, stretched middle. An
// edge wider than half the picture (or half the rectangle) is cut to half.
void DrawStretchH(QPainter& p, const QImage& bitmap, const QRect& rect, COLORREF key, int alpha, int edge);
void DrawStretchV(QPainter& p, const QImage& bitmap, const QRect& rect, COLORREF key, int alpha, int edge);

// The window's rectangle less the key-coloured pixels of the four corner
// squares of its picture (size 0 or less: 36). Sets it as the window's
// mask and returns it.
QRegion SetCornerRegion(QWidget* window, const QImage& picture, COLORREF key, int size);
// The corner region alone, for a picture of the given size.
[[nodiscard]] QRegion CornerRegion(const QImage& picture, COLORREF key, int size);

// A copy of that rectangle of the picture; null for an empty rectangle.
[[nodiscard]] QImage CopyDCToBitmap(const QImage& source, const QRect& rect);
// What the parent shows under the child (the parent with its children).
[[nodiscard]] QImage CopyParentArea(QWidget* child);
// The parent's own painting under the child, the child's client size; null
// without child or parent.
[[nodiscard]] QImage CreateParentBkBitmap(QWidget* child);
// The same for a rectangle of the child's client coordinates, taken 2
// pixels lower (top + 2).
[[nodiscard]] QImage CreateParentBkBitmapRect(QWidget* child, int left, int top, int right, int bottom);

// A stepped gradient of 129 bands from c1 towards c2 (c2 itself falls
// beyond the rectangle).
void DrawGradient(QPainter& p, bool vertical, const QRect& rect, COLORREF c1, COLORREF c2);
// weight / 256 of c2 and the rest of c1 (low byte of the weight used).
[[nodiscard]] COLORREF BlendColor(COLORREF c1, COLORREF c2, int weight);

// A 32-bit uncompressed BMP file of the picture: 0 when written, 1 when the
// file cannot be created.
[[nodiscard]] int SaveBitmapFile(const QImage& bitmap, const QString& path);

// The window's constant opacity (0..255); false without a window.
bool SetWindowAlpha(QWidget* window, int alpha);
// Shows or hides the window, fading with kAnimateBlend; 0 without window.
int AnimateWindow(QWidget* window, int milliseconds, unsigned flags);

// The picture with the key colour turned into transparent pixels (ARGB32).
[[nodiscard]] QImage KeyedImage(const QImage& bitmap, COLORREF key);

}  // namespace SkinDraw
