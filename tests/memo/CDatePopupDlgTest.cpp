// The date pop-up offscreen: stepping, choosing a day, an empty cell and
// the today button, its place under the anchor, with a fixed memo clock.
#include "CDatePopupDlg.h"
#include "CLunarCalendarCtrl.h"
#include "MemoTestClock.h"

#include <CSkinBtn.h>
#include <TempProgramFolder.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Shows the pop-up under a line edit on a small page and steps, clicks and reopens it while the
// clock stands at 31 January 2013. The page owns both the edit and the pop-up as Qt children, so
// the raw pointers need no delete. The clock and the program folder are declared before the page
// and therefore outlive the widgets. Tests call ShowAt first, since it sets the shown date and the
// anchor that receives the choice.
class DatePopup : public ::testing::Test {
protected:
    void SetUp() override
    {
        page = std::make_unique<QWidget>();
        page->move(300, 200);
        page->resize(400, 300);
        anchor = new QLineEdit(page.get());
        anchor->setGeometry(120, 20, 200, 24);
        page->show();
        popup = new CDatePopupDlg(page.get());
    }

    // The point is relative to the calendar, the same coordinates that DayCellRect returns.
    void ClickCalendar(const QPoint& at) { QTest::mouseClick(popup->Calendar(), Qt::LeftButton, {}, at); }

    TempProgramFolder folder;
    MemoTestClock clock{QDate(2013, 1, 31)};
    std::unique_ptr<QWidget> page;
    QLineEdit* anchor = nullptr;
    CDatePopupDlg* popup = nullptr;
};

}  // namespace

TEST_F(DatePopup, ForwardFrom31JanuaryShowsMarch)
{
    // A step is 30 days, not a calendar month: 31 January plus 30 days is 2 March 2013, so
    // February is passed over.
    popup->ShowAt(anchor);
    EXPECT_EQ(popup->TitleText(), QStringLiteral("2013年01月"));
    EXPECT_EQ(popup->TodayText(), QStringLiteral("2013年01月31"));
    QTest::mouseClick(popup->ForwardButton(), Qt::LeftButton);
    EXPECT_EQ(popup->ShownDate(), QDate(2013, 3, 2));
    EXPECT_EQ(popup->TitleText(), QStringLiteral("2013年03月"));
    EXPECT_EQ(popup->Calendar()->Date(), QDate(2013, 3, 2));
}

TEST_F(DatePopup, BackFrom31MarchStaysInMarch)
{
    clock.Set(QDate(2013, 3, 31));
    popup->ShowAt(anchor);
    // 31 March less 30 days is 1 March, so the title keeps its month.
    QTest::mouseClick(popup->BackButton(), Qt::LeftButton);
    EXPECT_EQ(popup->ShownDate(), QDate(2013, 3, 1));
    EXPECT_EQ(popup->TitleText(), QStringLiteral("2013年03月"));
}

TEST_F(DatePopup, OpeningShowsTheCurrentMonth)
{
    popup->ShowAt(anchor);
    popup->Navigate(CDatePopupDlg::StepForward);
    popup->Navigate(CDatePopupDlg::StepForward);
    popup->HidePopup();
    // The anchor holds another date on purpose: reopening goes back to the clock's day and ignores
    // both this text and the earlier steps.
    anchor->setText(QStringLiteral("2010年05月05日"));
    popup->ShowAt(anchor);
    EXPECT_EQ(popup->ShownDate(), QDate(2013, 1, 31));
    EXPECT_EQ(popup->TitleText(), QStringLiteral("2013年01月"));
}

TEST_F(DatePopup, ClickOnADayWritesItIntoTheAnchor)
{
    popup->ShowAt(anchor);
    // The step leads to March, so the cell of day 2 below means 2 March.
    popup->Navigate(CDatePopupDlg::StepForward);
    ASSERT_TRUE(popup->isVisible());
    QSignalSpy chosen(popup, &CDatePopupDlg::DateChosen);
    ClickCalendar(popup->Calendar()->DayCellRect(2).center());
    EXPECT_EQ(anchor->text(), QStringLiteral("2013年03月02日"));
    EXPECT_FALSE(popup->isVisible());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0][0].toDate(), QDate(2013, 3, 2));
}

TEST_F(DatePopup, AnEmptyCellOrTheTodayButtonChoosesToday)
{
    popup->ShowAt(anchor);
    popup->Navigate(CDatePopupDlg::StepForward);
    // March 2013 begins on a Friday: the first row holds the 31st and four
    // empty cells.
    CLunarCalendarCtrl* calendar = popup->Calendar();
    const QRect first = calendar->DayCellRect(31);
    // The 31st lies in the first column, so two cell widths to the right is the third column, one
    // of the empty ones.
    const QPoint empty(first.center().x() + 2 * first.width(), first.center().y());
    ASSERT_EQ(calendar->DayFromPoint(empty), 0);
    ClickCalendar(empty);
    // The choice is the clock's day, not a day of the March being shown.
    EXPECT_EQ(anchor->text(), QStringLiteral("2013年01月31日"));
    EXPECT_FALSE(popup->isVisible());

    anchor->clear();
    popup->ShowAt(anchor);
    QTest::mouseClick(popup->TodayButton(), Qt::LeftButton);
    EXPECT_EQ(anchor->text(), QStringLiteral("2013年01月31日"));
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(DatePopup, SitsRightAlignedUnderItsAnchor)
{
    popup->ShowAt(anchor);
    const QRect onScreen(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    EXPECT_EQ(popup->geometry().right(), onScreen.right());
    // QRect's bottom is the last row inside the rectangle, so one more is the first row below the
    // anchor.
    EXPECT_EQ(popup->geometry().top(), onScreen.bottom() + 1);
    EXPECT_EQ(popup->size(), CDatePopupDlg::DefaultSize());
    // The calendar fills the middle, the today button the bottom strip.
    const int w = popup->width();
    const int h = popup->height();
    // Both corner points belong to the rectangle, so ending at w - 3 leaves two pixels free at the
    // right, as on the left.
    EXPECT_EQ(popup->Calendar()->geometry(), QRect(QPoint(2, 26), QPoint(w - 3, h - 31)));
    EXPECT_EQ(popup->TodayButton()->geometry(), QRect(QPoint(2, h - 27), QPoint(w - 3, h - 3)));
    EXPECT_EQ(popup->BackButton()->geometry(), QRect(QPoint(w / 2 - 58, 1), QPoint(w / 2 - 41, 25)));
}
