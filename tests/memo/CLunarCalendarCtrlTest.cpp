// The lunar month grid offscreen: hit test, day placement, the signals of a
// click, the move gate and the pictures it paints.
#include "CLunarCalendarCtrl.h"
#include "MemoTestClock.h"

#include <EventWait.h>
#include <TempProgramFolder.h>

#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Sends clicks and moves to a grid that shows December 2012 and compares the day found, the
// signals and the painted pixels. At 700 by 525 the sums are simple: seven columns of 100 pixels,
// a header of 25 and five rows of 100. The clock stands at 12 December, so the shown month
// contains today. The hit test and DayCellRect must agree, as the other tests use the cell
// rectangles to aim.
class LunarGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid = std::make_unique<CLunarCalendarCtrl>();
        grid->resize(700, 525);
        grid->SetDate(QDate(2012, 12, 5));
    }

    // Builds a move without a pressed button and sends it directly, so the grid has handled it
    // when the call returns and no real pointer is involved.
    void Move(const QPoint& at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), grid->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(grid.get(), &move);
    }

    TempProgramFolder folder;
    MemoTestClock clock{QDate(2012, 12, 12)};
    std::unique_ptr<CLunarCalendarCtrl> grid;
};

}  // namespace

TEST_F(LunarGrid, DayFromPointInDecember2012)
{
    // 1 December 2012 is a Saturday, column 6 when Sunday is 0.
    ASSERT_EQ(grid->FirstColumn(), 6);
    // Day 30 has index 6 + 29 = 35, the start of a sixth row, and so appears at the left of the
    // first. Height 25 still counts as header and 26 as a cell; points just outside the grid give
    // 0.
    const std::pair<QPoint, int> cases[] = {
        {{50, 75}, 30}, {{150, 75}, 31}, {{250, 75}, 0}, {{650, 75}, 1}, {{50, 25}, 0}, {{50, 26}, 30},
        {{50, 524}, 23}, {{699, 524}, 29}, {{-1, 75}, 0}, {{700, 75}, 0}, {{50, 525}, 0},
    };
    for (const auto& [point, day] : cases)
        EXPECT_EQ(grid->DayFromPoint(point), day) << point.x() << "," << point.y();
}

TEST_F(LunarGrid, DaysOfASixthRowGoIntoTheFirstRow)
{
    EXPECT_EQ(grid->DayCellRect(30), QRect(QPoint(0, 25), QPoint(99, 124)));
    EXPECT_EQ(grid->DayCellRect(31), QRect(QPoint(100, 25), QPoint(199, 124)));
    EXPECT_EQ(grid->DayCellRect(1), QRect(QPoint(600, 25), QPoint(699, 124)));
    // Day 29 has index 34, the last cell of the fifth row.
    EXPECT_EQ(grid->DayCellRect(29), QRect(QPoint(600, 425), QPoint(699, 524)));
    // A day the month does not have gets an empty rectangle.
    EXPECT_TRUE(grid->DayCellRect(32).isEmpty());
    // Every day's cell is where the hit test finds it.
    for (int day = 1; day <= 31; ++day)
        EXPECT_EQ(grid->DayFromPoint(grid->DayCellRect(day).center()), day);
}

TEST_F(LunarGrid, ClickOnADayTellsItsDates)
{
    QSignalSpy days(grid.get(), &CLunarCalendarCtrl::DayClicked);
    QSignalSpy empty(grid.get(), &CLunarCalendarCtrl::EmptyCellClicked);
    QTest::mouseClick(grid.get(), Qt::LeftButton, {}, QPoint(650, 75));
    ASSERT_EQ(days.count(), 1);
    EXPECT_EQ(empty.count(), 0);
    EXPECT_EQ(days[0][0].toDate(), QDate(2012, 12, 1));
    // The signal carries the solar date, the lunar date and the leap month flag, here the 18th of
    // the tenth month, not a leap one.
    EXPECT_EQ(days[0][1].value<LunarDate>(), (LunarDate{2012, 10, 18}));
    EXPECT_FALSE(days[0][2].toBool());
    EXPECT_EQ(grid->HighlightedDay(), 1);
}

TEST_F(LunarGrid, ClickOnAnEmptyCellTellsTheLastDayClick)
{
    QSignalSpy days(grid.get(), &CLunarCalendarCtrl::DayClicked);
    QSignalSpy empty(grid.get(), &CLunarCalendarCtrl::EmptyCellClicked);
    // A day is clicked first so that the empty cell has an earlier click to report.
    QTest::mouseClick(grid.get(), Qt::LeftButton, {}, QPoint(650, 75));
    QTest::mouseClick(grid.get(), Qt::LeftButton, {}, QPoint(250, 75));
    ASSERT_EQ(empty.count(), 1);
    EXPECT_EQ(days.count(), 1);
    EXPECT_EQ(empty[0][0].toDate(), QDate(2012, 12, 1));
    EXPECT_EQ(empty[0][1].value<LunarDate>(), (LunarDate{2012, 10, 18}));
    // The empty cell clears the highlight but still repeats the dates of 1 December.
    EXPECT_EQ(grid->HighlightedDay(), 0);
    // Clicks on the header do nothing.
    QTest::mouseClick(grid.get(), Qt::LeftButton, {}, QPoint(250, 25));
    EXPECT_EQ(empty.count(), 1);
    EXPECT_EQ(days.count(), 1);
}

TEST_F(LunarGrid, MovesAreTakenAtMostEvery50Ms)
{
    Move(grid->DayCellRect(5).center());
    EXPECT_EQ(grid->HighlightedDay(), 5);
    // This second move follows at once, while the gate is closed, so day 5 stays highlighted.
    Move(grid->DayCellRect(6).center());
    EXPECT_EQ(grid->HighlightedDay(), 5);
    // Waits for the gate itself instead of a fixed time, which keeps the test steady on a slow
    // machine. The move is then sent again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->MoveGateOpen(); }, kEventWaitMs));
    Move(grid->DayCellRect(6).center());
    EXPECT_EQ(grid->HighlightedDay(), 6);
    // A move over a cell without a day keeps the highlighted day.
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->MoveGateOpen(); }, kEventWaitMs));
    Move(QPoint(250, 75));
    EXPECT_EQ(grid->HighlightedDay(), 6);
}

TEST_F(LunarGrid, TodayHighlightAndDayCellsArePainted)
{
    // Reads one pixel near the lower right corner of a cell. Cells are compared with each other,
    // not with fixed colours, so the test does not depend on the shades.
    const auto cornerOf = [this](const QImage& image, int day) {
        const QRect cell = grid->DayCellRect(day);
        return image.pixelColor(cell.right() - 4, cell.bottom() - 4);
    };
    QImage image = grid->grab().toImage();
    // Day 5 is neither today nor highlighted, and it is sampled before the move below.
    const QColor plain = cornerOf(image, 5);
    EXPECT_NE(cornerOf(image, 12), plain) << "today";
    Move(grid->DayCellRect(20).center());
    image = grid->grab().toImage();
    EXPECT_NE(cornerOf(image, 20), plain) << "highlighted";
    EXPECT_NE(cornerOf(image, 20), cornerOf(image, 12));
    // Another month shows no today.
    grid->SetDate(QDate(2013, 1, 1));
    const QImage january = grid->grab().toImage();
    const QRect cell = grid->DayCellRect(12);
    EXPECT_EQ(january.pixelColor(cell.right() - 4, cell.bottom() - 4),
              january.pixelColor(grid->DayCellRect(5).right() - 4, grid->DayCellRect(5).bottom() - 4));
}

TEST_F(LunarGrid, ARealSkinFileWins)
{
    QDir().mkpath(folder.file(QStringLiteral("Skin2/activenote")));
    QImage red(24, 20, QImage::Format_RGB32);
    red.fill(QColor(200, 30, 30));
    ASSERT_TRUE(red.save(folder.file(QStringLiteral("Skin2/activenote/clrBg.bmp")), "BMP"));
    // A new control is made once the picture is on disk, because the fixture's grid was created
    // before the file existed.
    CLunarCalendarCtrl skinned;
    skinned.resize(700, 525);
    skinned.SetDate(QDate(2012, 12, 1));
    const QImage image = skinned.grab().toImage();
    const QRect cell = skinned.DayCellRect(5);
    EXPECT_EQ(image.pixelColor(cell.right() - 4, cell.bottom() - 4), QColor(200, 30, 30));
}
