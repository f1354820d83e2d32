/*
 * Draws window-frame skin pictures in code: the pop-up's border pieces, the main window's header,
 * status strip and sides, a small logo and some page strips. The Add functions paint nothing
 * themselves; they register a bitmap path, a pixel size and a painter in a SkinPainterTable, some
 * with a key colour and a further colour. Pieces that meet along an edge repeat the same colours,
 * line rows and heights, so a change to an edge has to be carried over to its corner as well.
 * Left-hand corners and sides are drawn directly, and the right-hand ones go through Mirrored.
 */
#include "SkinPainterFamilies.h"
#include "SkinPaintKit.h"
#include "SkinPainterTable.h"

#include <QPainter>
#include <QPen>

using namespace SkinPaintKit;

namespace SkinPainterFamilies {

namespace {

// The pop-up frame: a blue-grey line, a light title band of 30 pixels and
// the dialog background below it.
constexpr unsigned kFrameLine = 0x7EA3CC;
constexpr unsigned kBandTop = 0xEEF6FD;
constexpr unsigned kBandBottom = 0xD5E7F7;
constexpr unsigned kBandLine = 0xB6CFE8;
constexpr unsigned kDialogBack = 0xF7FCFF;  // the 0xFFFCF7 of the pop-ups
// The three top pieces share this height and the three bottom pieces share kBottom; pieces of
// unequal height would not line up where they meet.
constexpr int kBand = 30;
constexpr int kBottom = 40;

// The left-hand top corner: the band with its rounded corner. Its right
// column runs on into the top edge.
void PaintTopCorner(QPainter& p, const QSize& s)
{
    // The box is 8 pixels wider than the picture, so its right border and right rounding fall
    // outside. At 40 pixels the box ends at 48 and the 5-pixel curve starts at 43, past the last
    // column.
    const QRectF r(0, 0, s.width() + 8, s.height());
    GradientBox(p, r, 5, Hex(kBandTop), Hex(kBandBottom), Hex(kFrameLine), TopLeft | TopRight);
    // Starts at x 1 so the side line in column 0 runs unbroken down to the next piece.
    HLine(p, 1, s.width() - 1, s.height() - 1, Hex(kBandLine));
}

void PaintTopEdge(QPainter& p, const QSize& s)
{
    // The gradient runs between the two border rows, y 1 to 29 for a 30-pixel band; rows 0 and 29
    // are painted over by the lines, which therefore have to come after the fill.
    QLinearGradient g(0, 1, 0, s.height() - 1);
    g.setColorAt(0, Hex(kBandTop));
    g.setColorAt(1, Hex(kBandBottom));
    p.fillRect(QRect(0, 0, s.width(), s.height()), g);
    HLine(p, 0, s.width() - 1, 0, Hex(kFrameLine));
    HLine(p, 0, s.width() - 1, s.height() - 1, Hex(kBandLine));
}

// The bottom-left corner: the side line and background, a rounded corner,
// and a transparent middle so the dialog's own background shows.
void PaintBottomCorner(QPainter& p, const QSize& s)
{
    const int w = s.width();
    const int h = s.height();
    p.save();
    // The clip rounds the background to the frame's curve. As in the top corner, the 8 extra
    // pixels keep the right-hand rounding out of the picture.
    p.setClipPath(BoxPath(QRectF(0, 0, w + 8, h), 5, BottomLeft | BottomRight));
    // Two strips form an L: columns 0 to 4, and the last five rows, 35 to 39 at a height of 40.
    // The rest is left unpainted.
    p.fillRect(QRect(0, 0, 5, h), Hex(kDialogBack));
    p.fillRect(QRect(0, h - 5, w, 5), Hex(kDialogBack));
    p.restore();
    p.setPen(QPen(Hex(kFrameLine), 1));
    p.setBrush(Qt::NoBrush);
    // Half-pixel coordinates centre the 1-pixel pen on column 0 and on the last row: -10 plus 49.5
    // gives a bottom of 39.5 for a height of 40. The top edge lies at -10, out of sight, so the
    // side line runs straight up into the side piece. The radius is 4.5 because the path sits half
    // a pixel inside the 5-pixel clip.
    p.drawPath(BoxPath(QRectF(0.5, -10, w + 8, h + 9.5), 4.5, BottomLeft | BottomRight));
}

// At a height of 40 this fills rows 35 to 38 and puts the line in row 39, the same five rows as
// the bottom strip of PaintBottomCorner, so the two join without a step.
void PaintBottomEdge(QPainter& p, const QSize& s)
{
    // The rows above the line stay clear (black, this edge's key colour).
    p.fillRect(QRect(0, s.height() - 5, s.width(), 4), Hex(kDialogBack));
    HLine(p, 0, s.width() - 1, s.height() - 1, Hex(kFrameLine));
}

// Draws the left side, with the line in the outer column. Its registered width of 5 equals the
// background column of PaintBottomCorner.
void PaintSide(QPainter& p, const QSize& s)
{
    p.fillRect(QRect(0, 0, s.width(), s.height()), Hex(kDialogBack));
    VLine(p, 0, 0, s.height() - 1, Hex(kFrameLine));
}

}  // namespace

// Registers nine pictures. The right-hand pieces reuse the left-hand painters, so an edit to
// PaintTopCorner, PaintBottomCorner or PaintSide changes both sides of the frame.
void AddDialogFramePictures(SkinPainterTable& t)
{
    // Close to the middle of the band's gradient: the reds 0xEE and 0xD5 average to about 0xE2. It
    // should follow kBandTop and kBandBottom if they change.
    const COLORREF band = Ref(0xE2EEF9);
    t.Add(QStringLiteral("skin2/dialog/frame_topleft.bmp"), QSize(40, kBand), PaintTopCorner, SkinColor::kMagenta, band);
    t.Add(QStringLiteral("skin2/dialog/frame_topright.bmp"), QSize(40, kBand),
          [](QPainter& p, const QSize& s) { Mirrored(p, s, PaintTopCorner); }, SkinColor::kMagenta, band);
    t.Add(QStringLiteral("skin2/dialog/frame_topmid.bmp"), QSize(10, kBand), PaintTopEdge, SkinColor::kBlack, band);
    t.Add(QStringLiteral("skin2/dialog/frame_bottomleft.bmp"), QSize(10, kBottom), PaintBottomCorner);
    t.Add(QStringLiteral("skin2/dialog/frame_bottomright.bmp"), QSize(10, kBottom),
          [](QPainter& p, const QSize& s) { Mirrored(p, s, PaintBottomCorner); });
    t.Add(QStringLiteral("skin2/dialog/frame_bottommid.bmp"), QSize(10, kBottom), PaintBottomEdge, SkinColor::kBlack);
    t.Add(QStringLiteral("skin2/dialog/frame_leftmid.bmp"), QSize(5, 10), PaintSide);
    t.Add(QStringLiteral("skin2/dialog/frame_rightmid.bmp"), QSize(5, 10),
          [](QPainter& p, const QSize& s) { Mirrored(p, s, PaintSide); });
    // One flat colour, the same as in the sides and the bottom pieces, so no seam shows between
    // them.
    t.Add(QStringLiteral("skin2/dialog/frame_bg.bmp"), QSize(10, 10),
          [](QPainter& p, const QSize& s) { p.fillRect(QRect(QPoint(), s), Hex(kDialogBack)); });
}

namespace {

// The main window: a header band of 57 pixels, a status strip of 24 and
// thin sides, in a deeper blue than the pop-ups.
constexpr unsigned kMainLine = 0x6D95C3;
constexpr unsigned kHeadTop = 0xEAF4FD;
constexpr unsigned kHeadBottom = 0xCDE2F6;
constexpr unsigned kHeadLine = 0xA7C4E2;
constexpr unsigned kStatusTop = 0xE9F1F9;
constexpr unsigned kStatusBottom = 0xD4E3F2;

void PaintHeadCorner(QPainter& p, const QSize& s)
{
    // Same widening as in PaintTopCorner: at 240 pixels the box runs to 248 and its right border
    // is cut off.
    GradientBox(p, QRectF(0, 0, s.width() + 8, s.height()), 3, Hex(kHeadTop), Hex(kHeadBottom), Hex(kMainLine),
                TopLeft | TopRight);
    HLine(p, 1, s.width() - 1, s.height() - 1, Hex(kHeadLine));
    // A soft light arc behind the head picture and the shop name.
    QRadialGradient glow(QPointF(40, 20), 160);
    // White at alpha 150 in the centre, fading to nothing 160 pixels out. The centre is at x 40,
    // so the glow ends at x 200 and leaves the last columns plain, ready to meet PaintHeadEdge.
    glow.setColorAt(0, Hex(0xFFFFFF, 150));
    glow.setColorAt(1, Hex(0xFFFFFF, 0));
    p.save();
    // Keeps the glow off the border: x starts at 1, and y runs from 1 to 55 of 57 rows, which
    // spares the outer line and the line under the header.
    p.setClipRect(QRect(1, 1, s.width() - 1, s.height() - 2));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(40, 20), 160, 60);
    p.restore();
}

// Repeats the colours and line rows of PaintHeadCorner without the glow, so it can continue the
// corner at its right edge.
void PaintHeadEdge(QPainter& p, const QSize& s)
{
    QLinearGradient g(0, 1, 0, s.height() - 1);
    g.setColorAt(0, Hex(kHeadTop));
    g.setColorAt(1, Hex(kHeadBottom));
    p.fillRect(QRect(QPoint(), s), g);
    HLine(p, 0, s.width() - 1, 0, Hex(kMainLine));
    HLine(p, 0, s.width() - 1, s.height() - 1, Hex(kHeadLine));
}

void PaintStatusCorner(QPainter& p, const QSize& s)
{
    // The box starts 8 pixels above the picture, which hides its top border; only the bottom-left
    // rounding and the left and bottom lines remain visible. The strip's own upper line is then
    // drawn in row 0.
    GradientBox(p, QRectF(0, -8, s.width() + 8, s.height() + 8), 3, Hex(kStatusTop), Hex(kStatusBottom),
                Hex(kMainLine), BottomLeft | BottomRight);
    HLine(p, 1, s.width() - 1, 0, Hex(0xB9CDE3));
}

void PaintStatusEdge(QPainter& p, const QSize& s)
{
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, Hex(kStatusTop));
    g.setColorAt(1, Hex(kStatusBottom));
    p.fillRect(QRect(QPoint(), s), g);
    HLine(p, 0, s.width() - 1, 0, Hex(0xB9CDE3));
    HLine(p, 0, s.width() - 1, s.height() - 1, Hex(kMainLine));
}

void PaintMainSide(QPainter& p, const QSize& s)
{
    p.fillRect(QRect(QPoint(), s), Hex(0xDDEAF7));
    VLine(p, 0, 0, s.height() - 1, Hex(kMainLine));
}

}  // namespace

void AddMainFramePictures(SkinPainterTable& t)
{
    // Near the midpoints of the header and status gradients, as with the pop-up's band; the header
    // reds 0xEA and 0xCD average to about 0xDC.
    const COLORREF head = Ref(0xDCEBF9);
    const COLORREF status = Ref(0xDEEAF5);
    t.Add(QStringLiteral("skin2/main/main_top_left.bmp"), QSize(240, 57), PaintHeadCorner, SkinColor::kMagenta, head);
    t.Add(QStringLiteral("skin2/main/main_top_right.bmp"), QSize(240, 57),
          [](QPainter& p, const QSize& s) {
              // PaintHeadCorner is not mirrored here because its glow would then appear on the
              // right as well. The box and line repeat that painter's numbers, so the two have to
              // be changed together.
              Mirrored(p, s, [](QPainter& q, const QSize& z) {
                  GradientBox(q, QRectF(0, 0, z.width() + 8, z.height()), 3, Hex(kHeadTop), Hex(kHeadBottom),
                              Hex(kMainLine), TopLeft | TopRight);
                  HLine(q, 1, z.width() - 1, z.height() - 1, Hex(kHeadLine));
              });
          },
          SkinColor::kMagenta, head);
    t.Add(QStringLiteral("skin2/main/main_top_mid.bmp"), QSize(10, 57), PaintHeadEdge, SkinColor::kBlack, head);
    t.Add(QStringLiteral("skin2/main/main_bottom_left.bmp"), QSize(200, 24), PaintStatusCorner, SkinColor::kMagenta,
          status);
    t.Add(QStringLiteral("skin2/main/main_bottom_right.bmp"), QSize(200, 24),
          [](QPainter& p, const QSize& s) { Mirrored(p, s, PaintStatusCorner); }, SkinColor::kMagenta, status);
    t.Add(QStringLiteral("skin2/main/main_bottom_mid.bmp"), QSize(10, 24), PaintStatusEdge, SkinColor::kBlack, status);
    t.Add(QStringLiteral("skin2/main/main_left.bmp"), QSize(6, 10), PaintMainSide);
    t.Add(QStringLiteral("skin2/main/main_right.bmp"), QSize(6, 10),
          [](QPainter& p, const QSize& s) { Mirrored(p, s, PaintMainSide); });
}

// Registers one drawing under two names. Apart from the tile, its coordinates are fixed for 16 x
// 16 pixels and do not scale with the size passed in.
void AddLogoPictures(SkinPainterTable& t)
{
    // A balance on a blue tile: the beam, the post and two pans; the print
    // settings' caption shows the same mark.
    for (const char* name : {"skin2/frame_logo.bmp", "skin2/smalltitle.bmp"})
        t.Add(QLatin1String(name), QSize(16, 16),
              [](QPainter& p, const QSize& s) {
                  GradientBox(p, QRectF(0, 0, s.width(), s.height()), 3.5, Hex(0x4C9BE6), Hex(0x1F5FAE), Hex(0x1B528F));
                  const QColor white = Hex(0xFFFFFF);
                  p.fillRect(QRectF(7.25, 3, 1.5, 9.5), white);
                  p.fillRect(QRectF(3, 4.25, 10, 1.5), white);
                  p.fillRect(QRectF(5, 12, 6, 1.5), white);
                  // The pans are polygons, which use the painter's pen and brush, unlike the
                  // fillRect calls above; without NoPen they would be outlined.
                  p.setPen(Qt::NoPen);
                  p.setBrush(white);
                  // Each pan hangs from a tip at y 5.5, just inside the beam, which ends at 5.75.
                  // The right pan is the left one moved by 8 pixels, so both sit 4 pixels from the
                  // post's centre at x 8.
                  const QPointF left[] = {{2.2, 9}, {5.8, 9}, {4, 5.5}};
                  const QPointF right[] = {{10.2, 9}, {13.8, 9}, {12, 5.5}};
                  p.drawPolygon(left, 3);
                  p.drawPolygon(right, 3);
              },
              SkinColor::kMagenta, Ref(0xE2EEF9));
}

void AddStripPictures(SkinPainterTable& t)
{
    // The title strip of a page: 33 pixels, its 4-pixel ends unstretched.
    t.Add(QStringLiteral("skin2/childtitle.bmp"), QSize(40, 33), [](QPainter& p, const QSize& s) {
        // The colour changes only from top to bottom, so stretching the picture sideways does not
        // distort it.
        QLinearGradient g(0, 0, 0, s.height());
        g.setColorAt(0, Hex(0xF7FAFE));
        g.setColorAt(1, Hex(0xE1ECF7));
        p.fillRect(QRect(QPoint(), s), g);
        HLine(p, 0, s.width() - 1, 0, Hex(0xFFFFFF));
        HLine(p, 0, s.width() - 1, s.height() - 1, Hex(0xBBD0E6));
    });
    // The operation strip at a page's foot (black is its key colour).
    t.Add(QStringLiteral("skin2/elseoprate.bmp"), QSize(40, 55),
          [](QPainter& p, const QSize& s) {
              QLinearGradient g(0, 0, 0, s.height());
              g.setColorAt(0, Hex(0xF1F5FA));
              g.setColorAt(1, Hex(0xE1E9F2));
              p.fillRect(QRect(QPoint(), s), g);
              // A darker row directly above a white one gives the strip an etched upper edge; both
              // go over the gradient.
              HLine(p, 0, s.width() - 1, 0, Hex(0xC3D3E4));
              HLine(p, 0, s.width() - 1, 1, Hex(0xFFFFFF));
          },
          SkinColor::kBlack);
    // The separator above a pop-up's buttons and between a page's bands:
    // a groove of two lines.
    const auto groove = [](QPainter& p, const QSize& s) {
        // The two lines fill both rows of the 2-pixel picture, so no pixel is left unpainted.
        HLine(p, 0, s.width() - 1, 0, Hex(0xD3DEEA));
        HLine(p, 0, s.width() - 1, 1, Hex(0xFFFFFF));
    };
    t.Add(QStringLiteral("skin2/dialog/bg-line.bmp"), QSize(10, 2), groove, SkinColor::kBlack);
    t.Add(QStringLiteral("skin2/bgline.bmp"), QSize(10, 2), groove, SkinColor::kBlack);
}

}  // namespace SkinPainterFamilies
