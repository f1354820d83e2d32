/*
 * Checks a list of fixed query conditions shown below an edit. Choosing a row writes its text into
 * the edit, sets the two date edits if they were given, sends ConditionChosen and closes the list.
 * The list keeps a selected row and a keyboard position that can differ: for date ranges row 0 is
 * selected while the keyboard stands on the last row, so Enter and the arrow keys start from
 * different rows. The day is injected, so results do not depend on the clock.
 */
#include "CQueryCondListDlg.h"
#include "PickListFixture.h"

#include "CSkinEdit.h"

#include <QApplication>
#include <QDateEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {

const QString kToday = QStringLiteral("2024-03-15");

class QueryCondListTest : public PickListFixture {
protected:
    void SetUp() override
    {
        PickListFixture::SetUp();
        if (HasFatalFailure())
            return;
        list = new CQueryCondListDlg(page.get());
        // The list takes a function rather than a text, and this one gives the same day at each
        // call.
        list->SetToday([] { return kToday; });
        // No range under test gives 2000-01-01, so a date edit that was not written to can be told
        // apart.
        from = new QDateEdit(QDate(2000, 1, 1), page.get());
        to = new QDateEdit(QDate(2000, 1, 1), page.get());
    }

    CQueryCondListDlg* list = nullptr;
    QDateEdit* from = nullptr;
    QDateEdit* to = nullptr;
};

}  // namespace

// DateRange is static and works on its arguments alone, so this test needs neither window nor
// database.
TEST(QueryCondList, DateRangesOfARowForAFixedDay)
{
    struct Case {
        int row;
        QString today;
        QDate start;
        QDate end;
    };
    // Going 30 days back from 15 March: 15 days lead to 29 February, 15 more to 14 February. From
    // 10 January, 10 days lead to 31 December and 20 more to 11 December. Row 7, which no date
    // list shows, gets the same 30 days as row 3.
    const Case cases[] = {
        {0, kToday, QDate(2024, 3, 15), QDate(2024, 3, 15)},
        {1, kToday, QDate(2024, 3, 1), QDate(2024, 3, 15)},
        {2, kToday, QDate(2024, 1, 1), QDate(2024, 3, 15)},
        {3, kToday, QDate(2024, 2, 14), QDate(2024, 3, 15)},  // 30 days back, over 29 February
        {7, QStringLiteral("2024-01-10"), QDate(2023, 12, 11), QDate(2024, 1, 10)},
        // A text that is no date is 1970-01-01.
        {0, QStringLiteral("bad"), QDate(1970, 1, 1), QDate(1970, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        QDate start;
        QDate end;
        CQueryCondListDlg::DateRange(c.row, c.today, start, end);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
}

TEST_F(QueryCondListTest, EachKindListsItsRowsInItsWidth)
{
    struct Case {
        int kind;
        QStringList rows;
        int columnWidth;
        int extraWidth;
    };
    // Only the date ranges widen the pop-up: 160 + 15 + 18 = 193, against 160 + 18 = 178 for the
    // others. The height is 93 for two rows as well as for four.
    const Case cases[] = {
        {CQueryCondListDlg::kDateRange,
         {QStringLiteral("今日"), QStringLiteral("本月"), QStringLiteral("本年"), QStringLiteral("自定义")}, 65, 15},
        {CQueryCondListDlg::kTopEntries, {QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"),
                                          QStringLiteral("20")}, 35, 0},
        {CQueryCondListDlg::kGrouping, {QStringLiteral("按客户"), QStringLiteral("按货品")}, 60, 0},
        {CQueryCondListDlg::kAllIncomeExpense,
         {QStringLiteral("全部"), QStringLiteral("收入"), QStringLiteral("支出")}, 40, 0},
        {CQueryCondListDlg::kIncomeExpense, {QStringLiteral("收入"), QStringLiteral("支出")}, 40, 0},
        {CQueryCondListDlg::kBusinessKind,
         {QStringLiteral("全部业务"), QStringLiteral("销售"), QStringLiteral("进货")}, 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Date edits are optional even for the date ranges; null means that there are none to set.
        list->ShowBelow(edit, nullptr, nullptr, main.get(), c.kind);
        ASSERT_TRUE(list->isVisible());
        EXPECT_EQ(Column(list, 0), c.rows);
        EXPECT_EQ(list->ColumnWidth(0), c.columnWidth);
        EXPECT_EQ(list->size(), QSize(160 + c.extraWidth + 18, 93));
        EXPECT_EQ(InPage(list), QPoint(20, 42));
        EXPECT_EQ(list->SelectedRows(), QList<int>{0});  // row 0 shown selected
        list->HidePopup();
    }
}

TEST_F(QueryCondListTest, TheFirstDownChoosesTodayAndTheFirstUpThisYear)
{
    QSignalSpy chosen(list, &CQueryCondListDlg::ConditionChosen);
    list->ShowBelow(edit, from, to, main.get(), CQueryCondListDlg::kDateRange);
    ASSERT_EQ(list->CurrentRow(), 3);  // the keyboard stands on "自定义"
    // Down wraps from row 3, the last, to row 0.
    Key(edit, Qt::Key_Down);
    EXPECT_FALSE(list->isVisible());  // each move chooses and closes
    EXPECT_EQ(edit->text(), QStringLiteral("今日"));
    EXPECT_EQ(from->date(), QDate(2024, 3, 15));
    EXPECT_EQ(to->date(), QDate(2024, 3, 15));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<QWidget*>(), edit);
    EXPECT_TRUE(edit->hasFocus());

    // Showing the list puts the keyboard back on row 3, so Up reaches row 2, "本年". Had it stayed
    // on row 0 after the first choice, Up would wrap to "自定义" instead.
    list->ShowBelow(edit, from, to, main.get(), CQueryCondListDlg::kDateRange);
    Key(edit, Qt::Key_Up);
    EXPECT_EQ(edit->text(), QStringLiteral("本年"));
    EXPECT_EQ(from->date(), QDate(2024, 1, 1));
    EXPECT_EQ(to->date(), QDate(2024, 3, 15));
    EXPECT_EQ(chosen.count(), 2);
}

TEST_F(QueryCondListTest, ClicksAndEnterChooseTheRow)
{
    list->ShowBelow(edit, from, to, main.get(), CQueryCondListDlg::kDateRange);
    ClickRow(list, 1);
    EXPECT_EQ(edit->text(), QStringLiteral("本月"));
    EXPECT_EQ(from->date(), QDate(2024, 3, 1));
    EXPECT_FALSE(list->isVisible());

    // "自定义": the last 30 days.
    list->ShowBelow(edit, from, to, main.get(), CQueryCondListDlg::kDateRange);
    // The keyboard already stands on this row, yet a click on it still counts as a choice.
    ClickRow(list, 3);
    EXPECT_EQ(edit->text(), QStringLiteral("自定义"));
    EXPECT_EQ(from->date(), QDate(2024, 2, 14));

    // Enter takes the selected row, not the keyboard position.
    list->ShowBelow(edit, from, to, main.get(), CQueryCondListDlg::kDateRange);
    // Row 0 is the selected one, so "今日" is expected although the keyboard position is row 3.
    Key(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("今日"));
    EXPECT_EQ(from->date(), QDate(2024, 3, 15));
    EXPECT_FALSE(list->isVisible());
}

TEST_F(QueryCondListTest, WithoutPickersOnlyTheTextAndTheNotice)
{
    QSignalSpy chosen(list, &CQueryCondListDlg::ConditionChosen);
    list->ShowBelow(other, nullptr, nullptr, main.get(), CQueryCondListDlg::kTopEntries);
    // Here the keyboard starts on row 0, so Down leads to row 1, "10", without wrapping.
    ASSERT_EQ(list->CurrentRow(), 0);
    Key(other, Qt::Key_Down);
    EXPECT_EQ(other->text(), QStringLiteral("10"));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<QWidget*>(), other);
    // The page's date edits were not passed, so they must keep their starting day.
    EXPECT_EQ(from->date(), QDate(2000, 1, 1));
}

TEST_F(QueryCondListTest, AClickBelowTheRowsOrALostFocusClosesWithoutAChoice)
{
    QSignalSpy chosen(list, &CQueryCondListDlg::ConditionChosen);
    // A text that grouping does not offer, so any row written by mistake would show.
    edit->setText(QStringLiteral("本月"));
    list->ShowBelow(edit, from, to, main.get(), CQueryCondListDlg::kGrouping);
    QTableView* view = list->List();
    // Grouping has only two rows, which leaves free space under them; the point lies 3 pixels
    // above the lower edge of the viewport.
    const QPoint below(10, view->viewport()->height() - 3);
    // The click proves something only if it hits no row, so that is made sure first.
    ASSERT_FALSE(view->indexAt(below).isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, below);
    QApplication::processEvents();
    EXPECT_FALSE(list->isVisible());

    list->ShowBelow(edit, from, to, main.get(), CQueryCondListDlg::kGrouping);
    other->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(edit->text(), QStringLiteral("本月"));
    EXPECT_EQ(chosen.count(), 0);

    // Without an anchor or a main window nothing shows.
    list->ShowBelow(nullptr, from, to, main.get(), 0);
    list->ShowBelow(edit, from, to, nullptr, 0);
    EXPECT_FALSE(list->isVisible());
}
