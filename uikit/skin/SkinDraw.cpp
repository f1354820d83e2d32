/*
 * Draws skin pictures whose key colour stands for transparency, cuts window shapes from them,
 * copies what lies behind a widget, and saves, fades and blends. Three-part drawing splits a
 * picture into two ends and a middle and passes each piece to DrawTransBitmap, which stretches it
 * first and then lets KeyedImage clear the key. The functions keep no state of their own between
 * calls. Edges passed as right and bottom are exclusive, whereas QRect's right() and bottom() are
 * the last pixels inside.
 */
#include "SkinDraw.h"

#include "SkinPictures.h"

#include <QFile>
#include <QPainter>
#include <QPropertyAnimation>
#include <QWidget>
#include <QtEndian>

#include <cstring>

namespace SkinDraw {

QImage LoadBitmapFile(const QString& path)
{
    // A path of blanks gives a null image without a lookup.
    if (path.trimmed().isEmpty())
        return {};
    return SkinPictures::Picture(path);
}

QSize GetBitmapSize(const QImage& bitmap) { return bitmap.isNull() ? QSize(0, 0) : bitmap.size(); }

// No key is applied here: magenta pixels show as magenta.
void DrawBitmap(QPainter& p, int x, int y, int w, int h, const QImage& bitmap)
{
    if (bitmap.isNull() || w <= 0 || h <= 0)
        return;
    p.drawImage(QRect(x, y, w, h), bitmap);
}

void StretchDrawBitmap(QPainter& p, int x, int y, int w, int h, const QImage& bitmap, int sx, int sy,
                       int sw, int sh)
{
    if (bitmap.isNull() || w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return;
    p.drawImage(QRect(x, y, w, h), bitmap, QRect(sx, sy, sw, sh));
}

// Works on a copy: scanLine detaches it, so the caller's picture stays unchanged even if it
// already is ARGB32. Alpha is left out of the comparison, and pixels unlike the key keep the alpha
// they had.
QImage KeyedImage(const QImage& bitmap, COLORREF key)
{
    QImage out = bitmap.convertToFormat(QImage::Format_ARGB32);
    // ToPixel turns COLORREF's byte order into QRgb's: the key 0x0000FF, pure red, is compared as
    // 0xFF0000.
    const QRgb keyRgb = SkinColor::ToPixel(key) & 0xFFFFFFu;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFFu) == keyRgb)
                line[x] = 0;
    }
    return out;
}

void DrawTransBitmap(QPainter& p, const QImage& bitmap, const QRect& rect, COLORREF key, int alpha)
{
    if (bitmap.isNull() || rect.width() <= 0 || rect.height() <= 0)
        return;
    // Pixel replication keeps the key colour exact in the stretched copy.
    const QImage scaled = bitmap.size() == rect.size()
                              ? bitmap
                              : bitmap.scaled(rect.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    p.save();
    // The alpha multiplies the opacity the painter already has: at 0.5, an alpha of 128 draws at
    // about 0.25. Save and restore keep this from the caller's later drawing.
    p.setOpacity(p.opacity() * qBound(0, alpha, 255) / 255.0);
    p.drawImage(rect.topLeft(), KeyedImage(scaled, key));
    p.restore();
}

// A picture is drawn at its own size, so right and bottom matter for the bitmap alone; a span from
// 10 to 30 makes it 20 wide.
void DrawImageItem(QPainter& p, const QImage& picture, const QImage& bitmap, int left, int top, int right,
                   int bottom)
{
    if (!picture.isNull())
        p.drawImage(QPoint(left, top), picture);
    else
        DrawTransBitmap(p, bitmap, QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), SkinColor::kMagenta,
                        255);
}

namespace {

// One axis of a three-part drawing: the source and target spans of the
// first end, the middle and the last end.
struct Slices {
    int srcEdge;
    int srcMid;
    int dstEdge;
    int dstMid;
};

// Twice the edge plus the middle always equals the length, on both sides. A source of 14 with edge
// 10 is cut to ends of 7 and a middle of 0; a target of 40 with the same edge gets ends of 10 and
// a middle of 20.
Slices SliceAxis(int srcLen, int dstLen, int edge)
{
    Slices s{};
    s.srcEdge = qBound(0, edge, srcLen / 2);
    s.dstEdge = qBound(0, edge, dstLen / 2);
    s.srcMid = srcLen - 2 * s.srcEdge;
    s.dstMid = dstLen - 2 * s.dstEdge;
    return s;
}

// The source strip of the middle; an empty middle borrows one pixel line.
QImage MiddleStrip(const QImage& bitmap, bool horizontal, const Slices& s)
{
    const int len = horizontal ? bitmap.width() : bitmap.height();
    const int start = s.srcMid > 0 ? s.srcEdge : qMax(0, len / 2 - (len % 2 == 0 ? 1 : 0));
    const int size = s.srcMid > 0 ? s.srcMid : 1;
    return horizontal ? bitmap.copy(start, 0, size, bitmap.height()) : bitmap.copy(0, start, bitmap.width(), size);
}

}  // namespace

void DrawStretchH(QPainter& p, const QImage& bitmap, const QRect& rect, COLORREF key, int alpha, int edge)
{
    if (bitmap.isNull() || rect.width() <= 0 || rect.height() <= 0)
        return;
    const int W = bitmap.width();
    const int H = bitmap.height();
    const Slices s = SliceAxis(W, rect.width(), edge);
    if (s.dstEdge > 0 && s.srcEdge > 0) {
        DrawTransBitmap(p, bitmap.copy(0, 0, s.srcEdge, H), QRect(rect.left(), rect.top(), s.dstEdge, rect.height()),
                        key, alpha);
        // right() + 1 is the first column past the rectangle, so the end piece finishes flush with
        // the edge.
        DrawTransBitmap(p, bitmap.copy(W - s.srcEdge, 0, s.srcEdge, H),
                        QRect(rect.right() + 1 - s.dstEdge, rect.top(), s.dstEdge, rect.height()), key, alpha);
    }
    // A target no wider than its two ends has no middle to fill: width 10 with edge 5 leaves 0.
    if (s.dstMid > 0)
        DrawTransBitmap(p, MiddleStrip(bitmap, true, s),
                        QRect(rect.left() + s.dstEdge, rect.top(), s.dstMid, rect.height()), key, alpha);
}

void DrawStretchV(QPainter& p, const QImage& bitmap, const QRect& rect, COLORREF key, int alpha, int edge)
{
    if (bitmap.isNull() || rect.width() <= 0 || rect.height() <= 0)
        return;
    const int W = bitmap.width();
    const int H = bitmap.height();
    // The same division as in DrawStretchH, taken along the height; the pieces keep the picture's
    // full width and are stretched to the rectangle's.
    const Slices s = SliceAxis(H, rect.height(), edge);
    if (s.dstEdge > 0 && s.srcEdge > 0) {
        DrawTransBitmap(p, bitmap.copy(0, 0, W, s.srcEdge), QRect(rect.left(), rect.top(), rect.width(), s.dstEdge),
                        key, alpha);
        DrawTransBitmap(p, bitmap.copy(0, H - s.srcEdge, W, s.srcEdge),
                        QRect(rect.left(), rect.bottom() + 1 - s.dstEdge, rect.width(), s.dstEdge), key, alpha);
    }
    if (s.dstMid > 0)
        DrawTransBitmap(p, MiddleStrip(bitmap, false, s),
                        QRect(rect.left(), rect.top() + s.dstEdge, rect.width(), s.dstMid), key, alpha);
}

// Starts from the whole rectangle and subtracts key pixels in horizontal runs, one rectangle for
// each run rather than for each pixel. Key pixels outside the corner squares stay in the region,
// so a picture may use that colour in its middle. A null picture gives an empty region.
QRegion CornerRegion(const QImage& picture, COLORREF key, int size)
{
    QRegion region(0, 0, picture.width(), picture.height());
    if (picture.isNull())
        return region;
    if (size <= 0)
        size = 36;
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb keyRgb = SkinColor::ToPixel(key) & 0xFFFFFFu;
    const int w = img.width();
    const int h = img.height();
    const auto cutRow = [&](int y, int from, int to) {
        int run = -1;
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        // `to` is exclusive, yet the loop makes one more pass at it: that pass reads no pixel and
        // closes a run that reaches the end of the span.
        for (int x = from; x <= to; ++x) {
            const bool isKey = x < to && (line[x] & 0xFFFFFFu) == keyRgb;
            if (isKey && run < 0)
                run = x;
            if (!isKey && run >= 0) {
                region -= QRegion(run, y, x - run, 1);
                run = -1;
            }
        }
    };
    const auto cutRows = [&](int y0, int y1) {
        for (int y = qMax(0, y0); y < qMin(h, y1); ++y) {
            cutRow(y, 0, qMin(size, w));
            cutRow(y, qMax(0, w - size), w);
        }
    };
    cutRows(0, size);
    // Starting at `size` at the earliest keeps a low picture's rows from being cut twice: with
    // height 50 and size 36 the passes take rows 0 to 35 and 36 to 49.
    cutRows(qMax(size, h - size), h);
    return region;
}

// The mask is in window coordinates and is not scaled, so the picture should have the window's
// size. Qt takes the empty region of a null picture as no mask.
QRegion SetCornerRegion(QWidget* window, const QImage& picture, COLORREF key, int size)
{
    const QRegion region = CornerRegion(picture, key, size);
    if (window) {
        window->setMask(region);
        window->update();
    }
    return region;
}

QImage CopyDCToBitmap(const QImage& source, const QRect& rect)
{
    if (rect.isEmpty() || source.isNull())
        return {};
    // Where the rectangle reaches beyond the source, QImage::copy fills the rest with zero pixels.
    return source.copy(rect);
}

QImage CopyParentArea(QWidget* child)
{
    if (!child || !child->parentWidget())
        return {};
    return child->parentWidget()->grab(child->geometry()).toImage();
}

namespace {
// Expects a child with a parent; the callers check that. The part of the parent inside the
// rectangle lands at the image's top-left.
QImage RenderParent(QWidget* child, const QRect& inParent)
{
    QWidget* parent = child->parentWidget();
    QImage img(inParent.size(), QImage::Format_RGB32);
    if (img.isNull())
        return {};
    // The image starts with undefined pixels, so the parent's background colour goes in first,
    // under whatever the parent paints.
    img.fill(parent->palette().color(parent->backgroundRole()));
    // The parent's own painting only: the child and its siblings stay out.
    parent->render(&img, QPoint(), QRegion(inParent), QWidget::DrawWindowBackground);
    return img;
}
}  // namespace

QImage CreateParentBkBitmap(QWidget* child)
{
    if (!child || !child->parentWidget() || child->size().isEmpty())
        return {};
    return RenderParent(child, child->geometry());
}

QImage CreateParentBkBitmapRect(QWidget* child, int left, int top, int right, int bottom)
{
    if (!child || !child->parentWidget() || right <= left || bottom <= top)
        return {};
    // For a child at (10, 30), a rectangle starting at (0, 0) is taken from (10, 32) of the
    // parent; its size is not changed by the shift.
    const QPoint origin = child->mapToParent(QPoint(left, top + 2));
    return RenderParent(child, QRect(origin, QSize(right - left, bottom - top)));
}

void DrawGradient(QPainter& p, bool vertical, const QRect& rect, COLORREF c1, COLORREF c2)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    QImage img(rect.size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    const float stepR = float(SkinColor::Red(c2) - SkinColor::Red(c1)) / 128.0f;
    const float stepG = float(SkinColor::Green(c2) - SkinColor::Green(c1)) / 128.0f;
    const float stepB = float(SkinColor::Blue(c2) - SkinColor::Blue(c1)) / 128.0f;
    const int length = vertical ? rect.height() : rect.width();
    // Band i ends at (i + 1) * length / 128, rounded down. A length of 256 gives bands of 2
    // pixels; at 64 every other band is empty and is skipped, so band 1 paints pixel 0. Band 128
    // starts at the full length and is clipped away.
    const double extent = length / 128.0;
    QPainter mem(&img);
    int from = 0;
    for (int i = 0; i <= 128; ++i) {
        const int to = int((i + 1) * extent);
        const QColor color(int(float(SkinColor::Red(c1)) + float(i) * stepR),
                           int(float(SkinColor::Green(c1)) + float(i) * stepG),
                           int(float(SkinColor::Blue(c1)) + float(i) * stepB));
        if (to > from) {
            if (vertical)
                mem.fillRect(QRect(0, from, rect.width(), to - from), color);
            else
                mem.fillRect(QRect(from, 0, to - from, rect.height()), color);
        }
        from = qMax(from, to);
    }
    mem.end();
    p.drawImage(rect.topLeft(), img);
}

// Fractions are dropped: channels 100 and 200 at weight 128 give 150. Weight 255 stops just short
// of c2, 0 towards 255 giving 254, and 256 wraps to 0, which gives c1.
COLORREF BlendColor(COLORREF c1, COLORREF c2, int weight)
{
    const double f = double(weight & 0xFF) / 256.0;
    const auto mix = [f](int a, int b) { return int(f * b + (1.0 - f) * a); };
    return SkinColor::Rgb(mix(SkinColor::Red(c1), SkinColor::Red(c2)), mix(SkinColor::Green(c1), SkinColor::Green(c2)),
                          mix(SkinColor::Blue(c1), SkinColor::Blue(c2)));
}

namespace {
void PutLe16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}
void PutLe32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}
}  // namespace

int SaveBitmapFile(const QImage& bitmap, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    // 24-bit pictures become blue, green, red and a zero byte; 32-bit ones
    // are copied as they are; other depths are made 32-bit first.
    QImage img = bitmap;
    const bool is24 = img.format() == QImage::Format_RGB888 || img.format() == QImage::Format_BGR888;
    if (!is24 && img.depth() != 32)
        img = img.convertToFormat(QImage::Format_RGB32);
    const int w = img.width();
    const int h = img.height();
    QByteArray out;
    // 54 bytes are the 14-byte file header and the 40-byte info header; the pixel offset written
    // below is the same number.
    out.reserve(54 + 4 * w * h);
    out.append("BM", 2);
    PutLe32(out, 0);  // file size left 0, as the readers accept
    PutLe16(out, 0);
    PutLe16(out, 0);
    PutLe32(out, 54);
    PutLe32(out, 40);
    PutLe32(out, quint32(w));
    PutLe32(out, quint32(h));
    PutLe16(out, 1);
    PutLe16(out, 32);
    // The six zeros end the info header; the first of them marks the pixels as uncompressed.
    for (int i = 0; i < 6; ++i)
        PutLe32(out, 0);
    // A positive height in the header means that rows are stored bottom first. At 4 bytes a pixel
    // the rows need no padding.
    for (int y = h - 1; y >= 0; --y) {
        const uchar* line = img.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            if (img.format() == QImage::Format_RGB888) {
                const uchar px[4] = {line[3 * x + 2], line[3 * x + 1], line[3 * x], 0};
                out.append(reinterpret_cast<const char*>(px), 4);
            } else if (img.format() == QImage::Format_BGR888) {
                const uchar px[4] = {line[3 * x], line[3 * x + 1], line[3 * x + 2], 0};
                out.append(reinterpret_cast<const char*>(px), 4);
            } else {
                // Low byte first, a 0xAARRGGBB pixel comes out as blue, green, red, alpha.
                PutLe32(out, reinterpret_cast<const quint32*>(line)[x]);
            }
        }
    }
    // A write that takes fewer bytes than were built also returns 1.
    return file.write(out) == out.size() ? 0 : 1;
}

bool SetWindowAlpha(QWidget* window, int alpha)
{
    if (!window)
        return false;
    window->setWindowOpacity(qBound(0, alpha, 255) / 255.0);
    return true;
}

// Only the hide and blend flags are looked at. A fade returns at once and runs on in the event
// loop, so a window being hidden is still visible after the call.
int AnimateWindow(QWidget* window, int milliseconds, unsigned flags)
{
    if (!window)
        return 0;
    const bool hide = (flags & kAnimateHide) != 0;
    if (!(flags & kAnimateBlend) || milliseconds <= 0) {
        window->setVisible(!hide);
        return 1;
    }
    // The window owns the animation, so a fade still running is destroyed with it.
    auto* fade = new QPropertyAnimation(window, "windowOpacity", window);
    fade->setDuration(milliseconds);
    fade->setStartValue(hide ? 1.0 : 0.0);
    fade->setEndValue(hide ? 0.0 : 1.0);
    if (hide)
        QObject::connect(fade, &QPropertyAnimation::finished, window, [window] {
            // Full opacity comes back after hiding; otherwise a later plain show would bring up an
            // invisible window.
            window->hide();
            window->setWindowOpacity(1.0);
        });
    else
        window->show();
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    return 1;
}

}  // namespace SkinDraw
