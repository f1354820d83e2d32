/*
 * Paints the skinned frame of a caption-less window from ten pictures and shapes the window to its
 * rounded corners. Load() fills the pictures, Paint() lays background, corner key colour, frame,
 * icon and caption over one another in that order, and Picture() does the same into an image.
 * ApplyCornerMask() then finds the key colour in such an image and cuts those corners off the
 * window. The key colour is thus the link between painting and masking, and both must use the same
 * one.
 */
#include "SkinDialogFrame.h"

#include "SkinDraw.h"
#include "SkinFont.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace {

// Indexed by Piece, so the order must follow the enum.
constexpr const char* kPaths[SkinDialogFrame::PieceCount] = {
    "\\Skin2\\dialog\\frame_topleft.bmp",    "\\Skin2\\dialog\\frame_topmid.bmp",
    "\\Skin2\\dialog\\frame_topright.bmp",   "\\Skin2\\dialog\\frame_bottomleft.bmp",
    "\\Skin2\\dialog\\frame_bottommid.bmp",  "\\Skin2\\dialog\\frame_bottomright.bmp",
    "\\Skin2\\dialog\\frame_leftmid.bmp",    "\\Skin2\\dialog\\frame_rightmid.bmp",
    "\\Skin2\\frame_logo.bmp",               "\\Skin2\\dialog\\bg-line.bmp",
};

// Side pieces run from below the caption band to above the bottom row.
constexpr int kSideTop = 26;
// For a client 150 high the sides start at y = 26 and are 150 - 40 - 26 = 84 high, ending at 110.
constexpr int kSideBottomInset = 40;
constexpr int kSideWidth = 5;
// The rounding of the frame's corners, outside which the window is cut away.
constexpr qreal kCornerRadius = 5;

}  // namespace

QString SkinDialogFrame::PathOf(Piece piece)
{
    return QString::fromLatin1(kPaths[piece]);
}

QFont SkinDialogFrame::CaptionFont()
{
    return SkinFont::PointFont(QStringLiteral("宋体"), 100);
}

void SkinDialogFrame::Load()
{
    for (int i = 0; i < PieceCount; ++i)
        m_images[size_t(i)] = SkinDraw::LoadBitmapFile(PathOf(Piece(i)));
}

bool SkinDialogFrame::Free()
{
    bool held = false;
    for (QImage& image : m_images) {
        // Looked at before the image is cleared, otherwise the result would always be false.
        held = held || !image.isNull();
        image = QImage();
    }
    return held;
}

bool SkinDialogFrame::DrawFrame(QPainter& p, const QSize& client, bool logo, int separatorFromBottom) const
{
    const int W = client.width();
    const int H = client.height();
    const auto img = [this](Piece piece) -> const QImage& { return Image(piece); };
    bool any = false;
    // Sides, logo and line are left out of this test: they alone do not make a frame.
    for (Piece piece : {TopLeft, TopMid, TopRight, BottomLeft, BottomMid, BottomRight})
        any = any || !img(piece).isNull();
    if (!any)
        return false;
    const auto draw = [&p](const QImage& image, const QRect& r, COLORREF key) {
        SkinDraw::DrawTransBitmap(p, image, r, key, 255);
    };
    // The corners keep their own size and the edges fill what lies between. In a client 380 wide,
    // with corners 30 and 60 wide, the top edge starts at x = 30 and is 380 - 60 - 30 = 290 wide.
    const QSize tl = SkinDraw::GetBitmapSize(img(TopLeft));
    const QSize tr = SkinDraw::GetBitmapSize(img(TopRight));
    const QSize bl = SkinDraw::GetBitmapSize(img(BottomLeft));
    const QSize br = SkinDraw::GetBitmapSize(img(BottomRight));
    const QSize bm = SkinDraw::GetBitmapSize(img(BottomMid));
    draw(img(TopLeft), QRect(0, 0, tl.width(), tl.height()), SkinColor::kMagenta);
    draw(img(TopRight), QRect(W - tr.width(), 0, tr.width(), tr.height()), SkinColor::kMagenta);
    // The edges are opaque; black is their key only where a skin has it.
    draw(img(TopMid), QRect(tl.width(), 0, W - tr.width() - tl.width(), tr.height()), SkinColor::kBlack);
    draw(img(BottomLeft), QRect(0, H - bl.height(), bl.width(), bl.height()), SkinColor::kMagenta);
    draw(img(BottomRight), QRect(W - br.width(), H - br.height(), br.width(), br.height()), SkinColor::kMagenta);
    draw(img(BottomMid), QRect(bl.width(), H - bm.height(), W - br.width() - bl.width(), bm.height()),
         SkinColor::kBlack);
    const int sideHeight = H - kSideBottomInset - kSideTop;
    draw(img(LeftMid), QRect(0, kSideTop, kSideWidth, sideHeight), SkinColor::kMagenta);
    draw(img(RightMid), QRect(W - kSideWidth, kSideTop, kSideWidth, sideHeight), SkinColor::kMagenta);
    if (logo)
        draw(img(Logo), QRect(6, 6, 16, 16), SkinColor::kMagenta);
    // With the default 44 and a client 150 high, the two-pixel line lies at y = 106.
    if (separatorFromBottom > 0)
        draw(img(Line), QRect(1, H - separatorFromBottom, W - 2, 2), SkinColor::kBlack);
    return true;
}

void SkinDialogFrame::Paint(QPainter& p, const QSize& client, const SkinDialogLook& look, const QString& caption) const
{
    const QRect all(QPoint(0, 0), client);
    // The key colour goes only outside the frame's rounded corners, which
    // the corner mask cuts away; a margin or a corner picture's clear
    // middle that no picture covers shows the background, never the key.
    p.fillRect(all, SkinColor::ToQColor(look.back));
    // Without a corner picture no key colour is laid down, so the window keeps its square corners.
    bool corners = false;
    for (Piece piece : {TopLeft, TopRight, BottomLeft, BottomRight})
        corners = corners || !Image(piece).isNull();
    if (corners) {
        QPainterPath outside;
        outside.addRect(all);
        QPainterPath inside;
        inside.addRoundedRect(all, kCornerRadius, kCornerRadius);
        p.save();
        // Smoothing would blend key and background along the curve, leaving pixels that are
        // neither and that a search for the key colour would not match.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillPath(outside.subtracted(inside), SkinColor::ToQColor(SkinColor::kMagenta));
        p.restore();
    }
    // An icon of the window's own stands where the logo would.
    DrawFrame(p, client, look.logo && look.icon.isNull(), look.separatorFromBottom);
    // Takes the same 16 x 16 place as the logo, which the call above leaves out in this case.
    if (!look.icon.isNull())
        SkinDraw::DrawTransBitmap(p, look.icon, QRect(6, 6, 16, 16), SkinColor::kMagenta, 255);
    if (!caption.isEmpty()) {
        // A QRect built from two points includes both, hence the - 1. With the default look and a
        // width of 380 it spans x 32 to 319 and y 7 to 26, so 288 x 20.
        const QRect r(QPoint(look.captionLeft, look.captionTop),
                      QPoint(client.width() - look.captionRightInset - 1, look.captionBottom - 1));
        p.save();
        p.setFont(look.captionFont);
        p.setPen(SkinColor::ToQColor(look.captionColor));
        // A caption wider than the rectangle ends in an ellipsis instead of being cut off
        // mid-character.
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   p.fontMetrics().elidedText(caption, Qt::ElideRight, r.width()));
        p.restore();
    }
}

QImage SkinDialogFrame::Picture(const QSize& client, const SkinDialogLook& look, const QString& caption) const
{
    // The new image's pixels are uninitialised; Paint() begins by filling the whole area. An empty
    // size gives a null image, which is returned before a painter is opened on it.
    QImage picture(client, QImage::Format_RGB32);
    if (picture.isNull())
        return picture;
    QPainter p(&picture);
    p.setRenderHint(QPainter::TextAntialiasing);
    Paint(p, client, look, caption);
    return picture;
}

void SkinDialogFrame::ApplyCornerMask(QWidget* window, const QImage& picture)
{
    if (!window)
        return;
    QRegion region = SkinDraw::CornerRegion(picture, SkinColor::kMagenta, 0);
    // A region covering the whole window means there is nothing to cut. It becomes the empty
    // region, which is also what mask() returns for a window without a mask, so the comparison
    // below works for both shapes.
    if (region == QRegion(window->rect()))
        region = QRegion();
    if (region == window->mask())
        return;
    // Here empty stands for "no mask", so the mask is removed rather than set to nothing.
    if (region.isEmpty())
        window->clearMask();
    else
        window->setMask(region);
}
