/*
 * Checks the skinned dialogs in two ways: by dragging a shown dialog with the mouse, and by
 * reading pixels of the pictures the frames paint. Most picture tests paint twice with one thing
 * changed, such as the title, the size or the logo, and compare only the part that should or
 * should not differ. Magenta is the key colour: it marks the corners that are cut out of the
 * window, so it must not turn up anywhere else.
 */
#include "CChildPageDlg.h"
#include "CClientAreaDrag.h"
#include "CSkinBtn.h"
#include "CSkinDlg.h"
#include "SkinDialogFrame.h"
#include "SkinDraw.h"

#include <QLabel>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// COLORREF keeps red in the lowest byte and QRgb keeps blue there, so the two cannot be compared
// directly.
QRgb Px(COLORREF c)
{
    return SkinColor::ToPixel(c);
}

// The pixels of a rectangle as one picture, for comparing two paintings.
QImage Part(const QImage& img, const QRect& r)
{
    // One common format keeps a difference in pixel format or alpha from counting as a difference
    // in the picture.
    return img.copy(r).convertToFormat(QImage::Format_RGB32);
}

class DialogDragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dlg.resize(300, 200);
        dlg.move(100, 100);
        button = new CSkinBtn(QStringLiteral("确定"), &dlg);
        button->setGeometry(200, 150, 75, 22);
        label = new QLabel(QStringLiteral("名称"), &dlg);
        label->setGeometry(20, 60, 60, 20);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    }
    // Presses at a point of the widget, moves by the offset and releases.
    static void Drag(QWidget* w, const QPoint& at, const QPoint& by)
    {
        // All points are in the widget's own coordinates. Once the window has followed the move,
        // the release point lies further on the screen, and the tests expect the release not to
        // move the window again.
        QTest::mousePress(w, Qt::LeftButton, {}, at);
        QTest::mouseMove(w, at + by);
        QTest::mouseRelease(w, Qt::LeftButton, {}, at + by);
    }

    CSkinDlg dlg;
    CSkinBtn* button = nullptr;
    QLabel* label = nullptr;
};

TEST_F(DialogDragTest, DraggingTheBackgroundMovesTheWindow)
{
    const QPoint start = dlg.pos();
    Drag(&dlg, QPoint(150, 100), QPoint(40, 25));
    EXPECT_EQ(dlg.pos(), start + QPoint(40, 25));
    EXPECT_FALSE(dlg.Drag()->IsDragging());
    // A static text is part of the background, as the caption-less
    // dialogs have always had it.
    Drag(label, QPoint(10, 10), QPoint(-20, 5));
    // Both drags add up: (40, 25) + (-20, 5) = (20, 30).
    EXPECT_EQ(dlg.pos(), start + QPoint(20, 30));
}

TEST_F(DialogDragTest, DraggingAButtonDoesNot)
{
    const QPoint start = dlg.pos();
    bool clicked = false;
    QObject::connect(button, &QPushButton::clicked, [&clicked] { clicked = true; });
    Drag(button, QPoint(10, 10), QPoint(30, 30));
    EXPECT_EQ(dlg.pos(), start);
    // A plain click must still reach the button, so the dragging may not eat its mouse events.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(clicked);
}

TEST(DialogFrameTest, SkinDlgPaintsFrameLogoSeparatorAndTitle)
{
    CSkinDlg dlg;
    dlg.resize(320, 220);
    // Taken before the title is set, as the picture without a caption to compare with.
    const QImage untitled = dlg.Picture();
    dlg.setWindowTitle(QStringLiteral("添加尺码"));
    const QImage titled = dlg.Picture();
    const int W = 320;
    const int H = 220;
    // The corners are key colour, cut away from the window.
    EXPECT_EQ(untitled.pixel(0, 0), Px(SkinColor::kMagenta));
    EXPECT_FALSE(SkinDraw::CornerRegion(untitled, SkinColor::kMagenta, 0).contains(QPoint(0, 0)));
    EXPECT_TRUE(SkinDraw::CornerRegion(untitled, SkinColor::kMagenta, 0).contains(QPoint(W / 2, H / 2)));
    // The light background inside, the logo, the separator line.
    EXPECT_EQ(untitled.pixel(W / 2, H / 2), Px(SkinColor::kDialogBack));
    SkinDialogLook noLogo = dlg.Look();
    // The same frame with only the logo off, so a difference in the logo's square can come from
    // nothing else.
    noLogo.logo = false;
    const QRect logo(6, 6, 16, 16);
    EXPECT_NE(Part(untitled, logo), Part(dlg.Frame().Picture(QSize(W, H), noLogo, QString()), logo));
    const QImage line = SkinDraw::LoadBitmapFile(SkinDialogFrame::PathOf(SkinDialogFrame::Line));
    // The separator is 44 rows above the lower edge, at y = 176 here. The middle of the window is
    // compared with the middle of the line's picture.
    EXPECT_EQ(untitled.pixel(W / 2, H - 44), line.pixel(line.width() / 2, 0));
    // The title only when the window has one.
    const QRect caption(QPoint(32, 7), QPoint(W - 60 - 1, 26));
    EXPECT_NE(Part(untitled, caption), Part(titled, caption));
    // From row 30 down the title must change nothing.
    EXPECT_EQ(Part(untitled, QRect(0, 30, W, H - 30)), Part(titled, QRect(0, 30, W, H - 30)));
}

TEST(DialogFrameTest, ResizingStretchesTheEdgesAndKeepsTheCorners)
{
    CSkinDlg dlg;
    dlg.resize(300, 200);
    const QImage small = dlg.Picture();
    dlg.resize(420, 260);
    const QImage large = dlg.Picture();
    const QSize corner = dlg.Frame().Image(SkinDialogFrame::TopLeft).size();
    EXPECT_EQ(Part(small, QRect(QPoint(0, 0), corner)), Part(large, QRect(QPoint(0, 0), corner)));
    const QSize br = dlg.Frame().Image(SkinDialogFrame::BottomRight).size();
    // The lower right corner is found from the window's far edge, so it has to move with the size
    // yet keep its pixels.
    EXPECT_EQ(Part(small, QRect(QPoint(300, 200) - QPoint(br.width(), br.height()), br)),
              Part(large, QRect(QPoint(420, 260) - QPoint(br.width(), br.height()), br)));
    // The sides run from y = 26 to H - 40.
    const QImage side = dlg.Frame().Image(SkinDialogFrame::LeftMid);
    EXPECT_EQ(large.pixel(0, 26), side.pixel(0, 0));
    // For a height of 260 the side's last row is 219, which must show the last row of its picture:
    // the piece is stretched over its full length.
    EXPECT_EQ(large.pixel(0, 260 - 41), side.pixel(0, side.height() - 1));
}

TEST(DialogFrameTest, NoMarginShowsTheKeyColour)
{
    // Wide margins that no frame picture covers, as the store login and
    // the message box have them.
    const QMargins margins[] = {{1, 10, 1, 10}, {1, 10, 1, 1}, {5, 5, 5, 5}, {0, 0, 0, 0}};
    CSkinDlg dlg;
    for (const QSize size : {QSize(320, 220), QSize(420, 300)}) {
        for (const QMargins& m : margins) {
            SkinDialogLook look = dlg.Look();
            // The margins are the only thing changed in the look, so all cases share one dialog.
            look.backMargins = m;
            const QImage picture = dlg.Frame().Picture(size, look, QStringLiteral("淘宝账号登录"));
            // The region left after the corners are cut, that is, what the user sees.
            const QRegion shown = SkinDraw::CornerRegion(picture, SkinColor::kMagenta, 0);
            int keyed = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) {
                    if (picture.pixel(x, y) != Px(SkinColor::kMagenta))
                        continue;
                    // Key colour only where the mask cuts the rounded corners
                    // away, never a hole or a strip inside the window.
                    const bool corner = (x < 6 || x >= size.width() - 6) && (y < 6 || y >= size.height() - 6);
                    // A magenta pixel is wrong if it is visible or lies outside the 6 by 6 corner
                    // squares. The count goes up only for wrong pixels, and just the first three
                    // are reported one by one, so a whole strip does not flood the output.
                    if ((shown.contains(QPoint(x, y)) || !corner) && keyed++ < 3)
                        ADD_FAILURE() << "key colour at " << x << "," << y;
                }
            EXPECT_EQ(keyed, 0) << size.width() << " margins " << m.top() << "/" << m.bottom();
            EXPECT_FALSE(shown.contains(QPoint(0, 0))) << "the corners stay cut away";
        }
    }
}

TEST(DialogFrameTest, MissingPicturesLeaveOutTheFrame)
{
    SkinDialogFrame frame;
    frame.Load();
    QImage picture(200, 120, QImage::Format_RGB32);
    QPainter p(&picture);
    // With its pictures loaded the frame draws; this shows that the refusal below comes from the
    // missing pieces.
    EXPECT_TRUE(frame.DrawFrame(p, picture.size(), true, 44));
    for (auto piece : {SkinDialogFrame::TopLeft, SkinDialogFrame::TopMid, SkinDialogFrame::TopRight,
                       SkinDialogFrame::BottomLeft, SkinDialogFrame::BottomMid, SkinDialogFrame::BottomRight})
        frame.SetImage(piece, QImage());
    // Wipes the first painting, so that any pixel drawn by the second call would show.
    picture.fill(Qt::white);
    EXPECT_FALSE(frame.DrawFrame(p, picture.size(), true, 44));
    EXPECT_EQ(picture.pixel(10, 10), qRgb(255, 255, 255)) << "not even the logo";
    p.end();
    // Free tells whether there was something to free: true the first time, false once the frame is
    // empty.
    EXPECT_TRUE(frame.Free());
    EXPECT_FALSE(frame.Free());
}

TEST(DialogFrameTest, ChildPageShowsItsStrips)
{
    // The page is built without and with its operation strip; the title strip must be there both
    // times.
    for (const bool strip : {false, true}) {
        SCOPED_TRACE(strip);
        CChildPageDlg page(nullptr, strip);
        page.resize(600, 400);
        const QImage img = page.Picture();
        EXPECT_NE(img.pixel(300, 10), qRgb(255, 255, 255)) << "title strip";
        EXPECT_EQ(img.pixel(300, CChildPageDlg::kTitleHeight + 1), qRgb(255, 255, 255));
        // Twenty rows above the lower edge the page is coloured exactly when it has the strip, and
        // white otherwise.
        EXPECT_EQ(img.pixel(300, 400 - 20) != qRgb(255, 255, 255), strip) << "operation strip";
        // Just above the place of the operation strip the page is white in both cases, so the
        // strip does not reach beyond its height.
        EXPECT_EQ(img.pixel(300, 400 - CChildPageDlg::kOperationHeight - 1), qRgb(255, 255, 255));
    }
}

}  // namespace
