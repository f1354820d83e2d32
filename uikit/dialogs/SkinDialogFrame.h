#pragma once
#include "SkinColor.h"

#include <QFont>
#include <QImage>
#include <QMargins>
#include <QString>

#include <array>

class QPainter;
class QWidget;

// How a caption-less skinned window paints itself: the fills, the frame,
// the icon and the caption.
struct SkinDialogLook {
    // The band the frame pictures are meant to cover. Wherever no picture
    // covers it the background shows; the key colour lies only under the
    // corner pictures, so no window shows it.
    QMargins backMargins{1, 10, 1, 10};
    COLORREF back = SkinColor::kDialogBack;
    // Draws the 16 x 16 icon at (6, 6): the logo, or the icon below.
    bool logo = true;
    QImage icon;
    // The separator line above the bottom buttons, that many pixels up
    // from the bottom; 0 draws none.
    int separatorFromBottom = 44;
    // The caption runs from (left, top) to (width - rightInset, bottom).
    int captionLeft = 32;
    int captionTop = 7;
    int captionRightInset = 60;
    int captionBottom = 27;
    QFont captionFont;
    COLORREF captionColor = 0x643228;
};

// The ten pictures of the skinned frame (corners, edges, sides, logo and
// separator line) and the one routine that draws them. A picture that does
// not load stays null and its piece is not drawn.
class SkinDialogFrame {
public:
    enum Piece {
        TopLeft,
        TopMid,
        TopRight,
        BottomLeft,
        BottomMid,
        BottomRight,
        LeftMid,
        RightMid,
        Logo,
        Line,
        PieceCount
    };

    // The picture path of a piece, below the program folder.
    [[nodiscard]] static QString PathOf(Piece piece);
    // The default caption font: 10 points of "宋体".
    [[nodiscard]] static QFont CaptionFont();

    // Loads every picture again.
    void Load();
    // Drops the pictures; false when none was held.
    bool Free();
    [[nodiscard]] const QImage& Image(Piece piece) const { return m_images[size_t(piece)]; }
    void SetImage(Piece piece, const QImage& image) { m_images[size_t(piece)] = image; }

    // The frame over a client of that size; false (nothing drawn) when all
    // six pictures of the top and bottom rows are missing.
    bool DrawFrame(QPainter& p, const QSize& client, bool logo, int separatorFromBottom) const;
    // A whole window: magenta, the light background, the frame, the icon
    // and the caption (when not empty).
    void Paint(QPainter& p, const QSize& client, const SkinDialogLook& look, const QString& caption) const;
    // Cuts the magenta corners of the window's picture out of the window;
    // a picture without such corners leaves the window whole. Only a
    // changed shape is set, so it may run on every paint.
    static void ApplyCornerMask(QWidget* window, const QImage& picture);
    // Paint into a picture of the client's size.
    [[nodiscard]] QImage Picture(const QSize& client, const SkinDialogLook& look, const QString& caption) const;

private:
    std::array<QImage, PieceCount> m_images;
};
