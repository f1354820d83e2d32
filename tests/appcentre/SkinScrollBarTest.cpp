// The skinned scroll bar: where its thumb lies for a position, and the
// looks of the part under the mouse.
#include <CSkinScrollBar.h>
#include <CoolScrollRegions.h>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(SkinScrollBar, ThumbFollowsThePosition)
{
    struct Case {
        int length;
        int maximum;
        int page;
        int pos;
        QRect thumb;
    };
    // A 15-pixel bar; the track is the length less two 15-pixel arrows.
    const Case cases[] = {
        {300, 2, 1, 0, {0, 15, 15, 90}},    // 270 / 3 units
        {300, 2, 1, 1, {0, 105, 15, 90}},
        {300, 2, 1, 2, {0, 195, 15, 90}},
        {300, 99, 1, 0, {0, 15, 15, 15}},   // never below 15 pixels
        {300, 99, 1, 99, {0, 270, 15, 15}},
        {300, 99, 1, 500, {0, 270, 15, 15}},  // clamped to the range
        {130, 1, 1, 1, {0, 65, 15, 50}},
        {300, 0, 1, 0, {}},  // nothing to scroll: no thumb
    };
    for (const Case& c : cases) {
        CSkinScrollBar bar(Qt::Vertical);
        bar.resize(15, c.length);
        bar.SetRange(0, c.maximum);
        bar.SetPage(c.page);
        bar.SetPos(c.pos);
        EXPECT_EQ(bar.PartRect(CSkinScrollBar::PartThumb), c.thumb) << c.length << "/" << c.maximum << "@" << c.pos;
        EXPECT_EQ(bar.PartRect(CSkinScrollBar::PartLineUp), QRect(0, 0, 15, 15));
        EXPECT_EQ(bar.PartRect(CSkinScrollBar::PartLineDown), QRect(0, c.length - 15, 15, 15));
    }
    CSkinScrollBar across(Qt::Horizontal);
    across.resize(200, 15);
    across.SetRange(0, 3);
    across.SetPos(3);
    EXPECT_EQ(across.PartRect(CSkinScrollBar::PartThumb), QRect(143, 0, 42, 15));
}

TEST(SkinScrollBar, HotAndPressedUnderTheMouse)
{
    CSkinScrollBar bar(Qt::Vertical);
    bar.resize(15, 300);
    bar.SetRange(0, 2);
    bar.show();
    QSignalSpy scrolled(&bar, &CSkinScrollBar::scrolled);
    const QPoint down = bar.PartRect(CSkinScrollBar::PartLineDown).center();
    QTest::mouseMove(&bar, down);
    EXPECT_EQ(bar.HotPart(), CSkinScrollBar::PartLineDown);
    EXPECT_EQ(bar.PressedPart(), CSkinScrollBar::PartNone);
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, down);
    EXPECT_EQ(bar.PressedPart(), CSkinScrollBar::PartLineDown);
    ASSERT_EQ(scrolled.count(), 1);
    EXPECT_EQ(scrolled[0][0].toInt(), int(CSkinScrollBar::LineDown));
    // The pressed arrow is drawn from the pressed region, the thumb from
    // the normal one.
    const QImage pressed = bar.Picture();
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, down);
    EXPECT_EQ(bar.PressedPart(), CSkinScrollBar::PartNone);
    EXPECT_EQ(bar.HotPart(), CSkinScrollBar::PartLineDown);
    const QImage hot = bar.Picture();
    // A pixel of the arrow's face, off its triangle.
    const QPoint arrowPixel = bar.PartRect(CSkinScrollBar::PartLineDown).topLeft() + QPoint(3, 3);
    EXPECT_NE(pressed.pixel(arrowPixel), hot.pixel(arrowPixel));
    QTest::mouseMove(&bar, bar.PartRect(CSkinScrollBar::PartPageDown).center());
    EXPECT_EQ(bar.HotPart(), CSkinScrollBar::PartPageDown);
    const QImage normal = bar.Picture();
    EXPECT_NE(normal.pixel(arrowPixel), hot.pixel(arrowPixel));

    // Dragging the thumb to the end asks for the highest position.
    const QPoint thumb = bar.PartRect(CSkinScrollBar::PartThumb).center();
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, thumb);
    QTest::mouseMove(&bar, thumb + QPoint(0, 200));
    ASSERT_GE(scrolled.count(), 2);
    EXPECT_EQ(scrolled.last()[0].toInt(), int(CSkinScrollBar::ThumbTrack));
    EXPECT_EQ(scrolled.last()[1].toInt(), 2);
}

TEST(SkinScrollBar, RegionsOfTheLooks)
{
    namespace CR = CoolScrollRegions;
    EXPECT_EQ(CR::Source(CR::Vertical, CR::Normal, CR::ArrowStart), QRect(60, 0, 15, 15));
    EXPECT_EQ(CR::Source(CR::Vertical, CR::Hot, CR::ArrowEnd), QRect(90, 16, 15, 15));
    EXPECT_EQ(CR::Source(CR::Vertical, CR::Pressed, CR::PageEnd), QRect(75, 36, 15, 1));
    EXPECT_EQ(CR::Source(CR::Horizontal, CR::Pressed, CR::ThumbEnd), QRect(63, 38, 9, 18));
    EXPECT_EQ(CR::Source(CR::Horizontal, CR::Hot, CR::PageStart), QRect(4, 83, 1, 18));
    EXPECT_TRUE(CR::Source(CR::Vertical, CR::Normal, 4).isEmpty());
}
