// The memo list view offscreen against a real data.db: the rows of the
// grid by reminder state, the day buttons of a month, the cancel, delete
// and edit actions, and the row highlight, with the memo window's part
// (reloading after an action) played by the test.
#include "CActiveNoteListDlg.h"
#include "GridRowKeys.h"
#include "GridTestUtil.h"
#include "MemoFixture.h"

#include <CSkinBtn.h>
#include <CSpreadGrid.h>
#include <CSysBLL.h>
#include <GridHelpers.h>
#include <MsgBoxRecorder.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <vector>

namespace {

// Answers every message box with Cancel and records it.
class CancelAnswer : public IMsgBoxResponder {
public:
    // Install hands back the responder it replaces, and the destructor puts that one back, so
    // instances must end in the reverse order of their creation. A scope around each one ensures
    // this.
    CancelAnswer() { m_previous = MsgBoxResponder::Install(this); }
    ~CancelAnswer() override { MsgBoxResponder::Install(m_previous); }
    // The responder is installed by its address, and a copy's destructor would restore the
    // previous one a second time, so copying is ruled out.
    CancelAnswer(const CancelAnswer&) = delete;
    CancelAnswer& operator=(const CancelAnswer&) = delete;
    unsigned Answer(const MsgBoxRequest& request) override
    {
        shown.append(request);
        return MsgBox::ResultCancel;
    }
    QList<MsgBoxRequest> shown;

private:
    IMsgBoxResponder* m_previous = nullptr;
};

// The list only reports what the user wants through NoteAction. The tests therefore change the
// database themselves and call ShowMonth again to see the result.
class ActiveNoteListDlgTest : public MemoFixture {
protected:
    void SetUp() override
    {
        MemoFixture::SetUp();
        list = std::make_unique<CActiveNoteListDlg>();
        // The geometry test calculates from this width, so a change here moves the expected
        // buttons and the grid's right edge.
        list->resize(760, 380);
    }
    void TearDown() override
    {
        // The list goes before the base fixture takes down what it was built on, in the reverse
        // order of SetUp.
        list.reset();
        MemoFixture::TearDown();
    }
    // The memo window's part: load the month and show it.
    void ShowMonth(const QDateTime& date)
    {
        list->ShowNotes(date, MonthNotes(date.toString(QStringLiteral("yyyy-MM-dd"))));
        // Key and focus handling need an active window; the wait and the event round then let the
        // layout settle before cell rectangles are asked for.
        QApplication::setActiveWindow(list.get());
        (void)QTest::qWaitForWindowExposed(list.get());
        QApplication::processEvents();
    }
    [[nodiscard]] QString Cell(int col, int row) const { return GetGridCellText(list->Grid(), col, row); }
    // The caption of a button is read from the model's display text. modelRow translates the
    // grid's row, counted from 1, to the model's row, so the two must not be mixed.
    [[nodiscard]] QString Caption(int col, int row) const
    {
        return list->Grid()->model().displayText(list->Grid()->modelRow(row), col);
    }
    [[nodiscard]] bool IsButton(int col, int row) const
    {
        return list->Grid()->model().cellType(list->Grid()->modelRow(row), col).kind == CellKind::Button;
    }
    void ClickCell(int col, int row)
    {
        QRect rect;
        // The rectangle exists only for a cell that can be located, so a failure ends the helper
        // here before a click goes to an empty position.
        ASSERT_TRUE(SSGetCellRect(list->Grid(), col, row, &rect));
        GridTestUtil::ClickAt(*list->Grid(), rect);
    }
    // Looks a memo up by the hidden id column, so the callers need not know how the rows are
    // sorted. Rows count from 1, and -1 means that no row holds the id.
    [[nodiscard]] int RowOf(int id) const
    {
        for (int row = 1; row <= SSGetMaxRows(list->Grid()); ++row) {
            if (Cell(CActiveNoteListDlg::ColId, row) == QString::number(id))
                return row;
        }
        return -1;
    }

    std::unique_ptr<CActiveNoteListDlg> list;
};

const QDateTime kMay6(QDate(2012, 5, 6), QTime(9, 0));

}  // namespace

TEST_F(ActiveNoteListDlgTest, RowsShowTheReminderStateAndItsButton)
{
    // The last two arguments are the reminder switch and the minutes of notice: 10:00 less 120
    // minutes gives the 8:00 expected below. The memo with switch 0 shows 不提醒 whatever its minutes
    // are.
    const int active = AddNote(QStringLiteral("2012-05-06 10:00"), QStringLiteral("进货"), 1, 120);
    const int lost = AddNote(QStringLiteral("2012-05-06 11:00"), QStringLiteral("对账"), 1, 5);
    const int plain = AddNote(QStringLiteral("2012-05-06 12:00"), QStringLiteral("记账"), 0, 5);
    const int read = AddNote(QStringLiteral("2012-05-06 13:00"), QStringLiteral("送货"), 1, 5);
    const int ignored = AddNote(QStringLiteral("2012-05-06 14:00"), QStringLiteral("收款"), 1, 5);
    // The lost state is written straight to the table, while the read and ignored states below go
    // through the business layer, whose negative results mean failure.
    main->m_db.execDML(QStringLiteral("update ActiveNotes set IsLost=1 where ActiveNoteID=?"), {lost});
    CSysBLL bll;
    ASSERT_GE(bll.ReadActiveNoteByID(main->m_db, read), 0);
    ASSERT_GE(bll.IgnoreActiveNoteByID(main->m_db, ignored), 0);
    ShowMonth(kMay6);

    const struct {
        int id;
        const char* remind;
        const char* button;
    } rows[] = {
        {active, "8:00", "取消"}, {lost, "已过期", nullptr}, {plain, "不提醒", nullptr},
        {read, "已过期", nullptr}, {ignored, "已过期", nullptr},
    };
    // Lost, read and ignored memos all show 已过期 and have no button in the cancel column; only a
    // reminder still to come can be cancelled. Delete and edit are offered in every state.
    for (const auto& r : rows) {
        const int row = RowOf(r.id);
        ASSERT_GT(row, 0) << r.id;
        EXPECT_EQ(Cell(CActiveNoteListDlg::ColRemind, row), QString::fromUtf8(r.remind)) << r.id;
        EXPECT_EQ(IsButton(CActiveNoteListDlg::ColCancel, row), r.button != nullptr) << r.id;
        if (r.button) {
            EXPECT_EQ(Caption(CActiveNoteListDlg::ColCancel, row), QString::fromUtf8(r.button));
        }
        EXPECT_TRUE(IsButton(CActiveNoteListDlg::ColDelete, row));
        EXPECT_EQ(Caption(CActiveNoteListDlg::ColDelete, row), "删除");
        EXPECT_EQ(Caption(CActiveNoteListDlg::ColEdit, row), "修改");
    }
    EXPECT_EQ(Cell(CActiveNoteListDlg::ColTime, 1), "2012-05-06 10:00");
    EXPECT_EQ(Cell(CActiveNoteListDlg::ColContent, 1), "进货");
    // Five memos still give twelve rows: the grid is padded with empty rows to that minimum and
    // grows only when there are more memos.
    EXPECT_EQ(SSGetMaxRows(list->Grid()), 12);
    // The id column has no width, so the user never sees it, but its text stays readable for
    // RowOf.
    EXPECT_EQ(SSGetColWidthInPixels(list->Grid(), CActiveNoteListDlg::ColId), 0);
    EXPECT_EQ(SSGetText(list->Grid(), CActiveNoteListDlg::ColRemind, SpreadArg::kHeader), "提醒");
    EXPECT_EQ(SSGetText(list->Grid(), CActiveNoteListDlg::ColDelete, SpreadArg::kHeader), "操作");
}

TEST_F(ActiveNoteListDlgTest, CancelTellsTheWindowAndTheReloadShowsRestore)
{
    const int id = AddNote(QStringLiteral("2012-05-06 10:00"), QStringLiteral("进货"), 1, 120);
    ShowMonth(kMay6);
    QSignalSpy actions(list.get(), &CActiveNoteListDlg::NoteAction);
    ClickCell(CActiveNoteListDlg::ColCancel, 1);
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0][0].toInt(), CActiveNoteListDlg::ActionToggleCancel);
    EXPECT_EQ(actions[0][1].toInt(), id);
    // The click changed nothing in the database. This call plays the window's part, and the reload
    // after it makes the new state visible.
    ASSERT_GE(CSysBLL().UpdateIsCancelActiveNote(main->m_db, id), 0);
    ShowMonth(kMay6);
    // A cancelled reminder keeps showing its time; only the caption changes from 取消 to 恢复, so the
    // same button can switch it back.
    EXPECT_EQ(Cell(CActiveNoteListDlg::ColRemind, 1), "8:00");
    EXPECT_EQ(Caption(CActiveNoteListDlg::ColCancel, 1), "恢复");
    EXPECT_EQ(Field(id, QStringLiteral("IsCancel")), 1);
}

TEST_F(ActiveNoteListDlgTest, DeleteAsksFirstAndCancelKeepsTheMemo)
{
    const int id = AddNote(QStringLiteral("2012-05-06 10:00"), QStringLiteral("进货"));
    ShowMonth(kMay6);
    QSignalSpy actions(list.get(), &CActiveNoteListDlg::NoteAction);
    {
        // The scope takes this responder away before the recorder below is installed, so the
        // second click gets the other answer.
        CancelAnswer answer;
        ClickCell(CActiveNoteListDlg::ColDelete, 1);
        ASSERT_EQ(answer.shown.size(), 1);
        EXPECT_EQ(answer.shown[0].caption, "");
        EXPECT_EQ(answer.shown[0].text, "您确定要删除吗？");
        EXPECT_EQ(answer.shown[0].iconStyle, MsgBox::IconQuestion);
        EXPECT_EQ(answer.shown[0].buttonMode, MsgBox::ButtonsOkCancel);
    }
    // Cancel must stop the action before the signal, since the window would act on any signal it
    // receives.
    EXPECT_EQ(actions.size(), 0);
    EXPECT_EQ(Cell(CActiveNoteListDlg::ColContent, 1), "进货");
    EXPECT_EQ(NoteCount(), 1);
    MsgBoxRecorder ok;
    ClickCell(CActiveNoteListDlg::ColDelete, 1);
    // After consent the list still only sends the id; removing the memo is left to the receiver.
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0][0].toInt(), CActiveNoteListDlg::ActionDelete);
    EXPECT_EQ(actions[0][1].toInt(), id);
}

TEST_F(ActiveNoteListDlgTest, EditByButtonOrDoubleClick)
{
    const int id = AddNote(QStringLiteral("2012-05-06 10:00"), QStringLiteral("进货"));
    ShowMonth(kMay6);
    QSignalSpy actions(list.get(), &CActiveNoteListDlg::NoteAction);
    ClickCell(CActiveNoteListDlg::ColEdit, 1);
    QRect rect;
    ASSERT_TRUE(SSGetCellRect(list->Grid(), CActiveNoteListDlg::ColContent, 1, &rect));
    GridTestUtil::DoubleClickAt(*list->Grid(), rect);
    // More than two signals are accepted, as long as each of them is an edit of this memo.
    ASSERT_GE(actions.size(), 2);
    for (const QList<QVariant>& a : actions) {
        EXPECT_EQ(a[0].toInt(), CActiveNoteListDlg::ActionEdit);
        EXPECT_EQ(a[1].toInt(), id);
    }
    // An empty row has no memo to act on.
    actions.clear();
    ClickCell(CActiveNoteListDlg::ColContent, 5);
    ASSERT_TRUE(SSGetCellRect(list->Grid(), CActiveNoteListDlg::ColContent, 5, &rect));
    GridTestUtil::DoubleClickAt(*list->Grid(), rect);
    EXPECT_EQ(actions.size(), 0);
}

TEST_F(ActiveNoteListDlgTest, FebruaryHidesItsMissingDaysAndTheStepsStayInTheMonth)
{
    // Today is set to a day of the shown month other than the selected one, so that the two looks
    // can be told apart.
    clock.Set(QDate(2013, 2, 10));
    ShowMonth(QDateTime(QDate(2013, 2, 28), QTime(9, 5)));
    // All 31 buttons exist in every month, and those past its end are only hidden: here 29, 30 and
    // 31.
    for (int day = 1; day <= 31; ++day)
        EXPECT_EQ(list->DayButton(day)->isVisible(), day <= 28) << day;
    EXPECT_EQ(list->LookOf(28), CActiveNoteListDlg::LookSelected);
    EXPECT_EQ(list->LookOf(10), CActiveNoteListDlg::LookToday);
    QSignalSpy chosen(list.get(), &CActiveNoteListDlg::DateChosen);
    // On the month's last day the step stays on 28 but still announces the date, so the receiver
    // reloads that day. The hour has no leading zero: 9:05, not 09:05.
    QTest::mouseClick(list->NextButton(), Qt::LeftButton);
    EXPECT_EQ(list->SelectedDay(), 28);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toString(), "2013-02-28 9:05");
    EXPECT_FALSE(chosen[0][1].toBool());

    // The click on day 1 is the second signal and the step back the third. Below the first day the
    // step stays on 1, just as it stays on 28 at the end.
    QTest::mouseClick(list->DayButton(1), Qt::LeftButton);
    EXPECT_EQ(list->LookOf(28), CActiveNoteListDlg::LookNormal);
    QTest::mouseClick(list->PrevButton(), Qt::LeftButton);
    EXPECT_EQ(list->SelectedDay(), 1);
    ASSERT_EQ(chosen.size(), 3);
    EXPECT_EQ(chosen[2][0].toString(), "2013-02-01 9:05");

    QTest::mouseClick(list->DayButton(15), Qt::LeftButton);
    // Day 15 is the fourth signal and the month button the fifth. It sends the first of the month
    // with the flag set, which asks for the whole month, and it drops the selected look from the
    // day.
    QTest::mouseClick(list->MonthButton(), Qt::LeftButton);
    ASSERT_EQ(chosen.size(), 5);
    EXPECT_EQ(chosen[4][0].toString(), "2013-02-01 9:05");
    EXPECT_TRUE(chosen[4][1].toBool());
    EXPECT_EQ(list->LookOf(15), CActiveNoteListDlg::LookNormal);
    EXPECT_EQ(list->LookOf(10), CActiveNoteListDlg::LookToday);
    // Enter on a focused day button presses it; Escape does nothing.
    list->DayButton(20)->setFocus();
    QTest::keyClick(list->DayButton(20), Qt::Key_Return);
    EXPECT_EQ(list->SelectedDay(), 20);
    QTest::keyClick(list->DayButton(20), Qt::Key_Escape);
    EXPECT_TRUE(list->isVisible());
}

TEST_F(ActiveNoteListDlgTest, TwentyMemosMakeTwentyRowsAndALaterDayKeepsThem)
{
    // Gives one memo a day from 2012-05-01 to 2012-05-20, numbered from 1, so the memo of 6 May is
    // 第6条.
    for (int i = 0; i < 20; ++i)
        AddNote(QStringLiteral("2012-05-%1 10:00").arg(1 + i, 2, 10, QLatin1Char('0')), QStringLiteral("第%1条").arg(i + 1));
    ShowMonth(kMay6);
    EXPECT_EQ(SSGetMaxRows(list->Grid()), 20);
    EXPECT_EQ(Cell(CActiveNoteListDlg::ColContent, 20), "第20条");
    // Loading a single day after the full month leaves one memo in a grid that already has twenty
    // rows. The row count does not shrink, so the rows below must be emptied.
    list->ShowNotes(kMay6, DayNotes(QStringLiteral("2012-05-06")));
    EXPECT_EQ(SSGetMaxRows(list->Grid()), 20);
    EXPECT_EQ(Cell(CActiveNoteListDlg::ColContent, 1), "第6条");
    EXPECT_EQ(Cell(CActiveNoteListDlg::ColContent, 2), "");
    // Clearing the text is not enough: a button left in an empty row could still be clicked
    // without a memo behind it.
    EXPECT_FALSE(IsButton(CActiveNoteListDlg::ColDelete, 2));
}

TEST_F(ActiveNoteListDlgTest, UpAndDownWrapAndTheActiveRowIsHighlighted)
{
    AddNote(QStringLiteral("2012-05-06 10:00"), QStringLiteral("进货"));
    ShowMonth(kMay6);
    CSpreadGrid* grid = list->Grid();
    // Starts from the first row, so that Up has to wrap to row 12, the last of the padded rows,
    // although only row 1 holds a memo.
    SSSetActiveCell(grid, 1, 1);
    GridTestUtil::Key(grid->view(), Qt::Key_Up);
    int col = 0;
    int row = 0;
    SSGetActiveCell(grid, &col, &row);
    EXPECT_EQ(row, 12);
    EXPECT_EQ(list->MarkedRow(), 12);
    COLORREF back = 0;
    COLORREF fore = 0;
    SSGetColor(grid, 2, 12, &back, &fore);
    EXPECT_EQ(back, CActiveNoteListDlg::kRowMarkBack);
    EXPECT_EQ(fore, CActiveNoteListDlg::kRowText);
    // The mark moves and does not pile up: the row that was left takes its normal background
    // again.
    SSGetColor(grid, 2, 1, &back, &fore);
    EXPECT_EQ(back, CActiveNoteListDlg::kRowBack);
    GridTestUtil::Key(grid->view(), Qt::Key_Down);
    SSGetActiveCell(grid, &col, &row);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(list->MarkedRow(), 1);
}

TEST_F(ActiveNoteListDlgTest, ControlsLieWhereTheLayoutPutsThem)
{
    ShowMonth(kMay6);
    // The step buttons are placed from the right edge. With a width of 760 the next button starts
    // at 684 and the previous one at 614.
    const int right = list->width();
    EXPECT_EQ(list->MonthButton()->geometry(), QRect(15, 0, 41, 25));
    EXPECT_EQ(list->DayButton(1)->geometry(), QRect(56, 0, 20, 25));
    // Day buttons stand 20 pixels apart from 56 on, so day 31 starts at 56 + 30 * 20 = 656.
    EXPECT_EQ(list->DayButton(31)->geometry(), QRect(656, 0, 20, 25));
    EXPECT_EQ(list->NextButton()->geometry(), QRect(right - 76, 35, 60, 25));
    EXPECT_EQ(list->PrevButton()->geometry(), QRect(right - 146, 35, 60, 25));
    // The height covers the twelve rows of 23 pixels plus 26 more, 302 in all, and the width
    // leaves one pixel free on each side.
    EXPECT_EQ(list->Grid()->geometry(), QRect(1, 70, right - 2, 12 * 23 + 26));
}

// A memo's row by key: Enter edits it as 修改 does, Delete asks as 删除 does
// (Cancel keeps it), Tab walks 取消, 删除 and 修改 and then leaves the grid;
// an empty row has no buttons, so its keys do nothing.
TEST_F(ActiveNoteListDlgTest, EnterEditsDeleteAsksAndTabReachesTheRowButtons)
{
    using L = CActiveNoteListDlg;
    const int id = AddNote(QStringLiteral("2012-05-06 10:00"), QStringLiteral("进货"), 1, 120);
    ShowMonth(kMay6);
    CSpreadGrid* grid = list->Grid();
    const struct {
        int row;
        // The columns Tab must visit, in this order; an empty list stands for a row without a memo
        // and also sets the expected signals and questions to none.
        std::vector<int> buttons;
    } rows[] = {{1, {L::ColCancel, L::ColDelete, L::ColEdit}}, {5, {}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        const bool buttons = !r.buttons.empty();
        // A new spy for each row keeps the count of one row out of the next.
        QSignalSpy actions(list.get(), &L::NoteAction);
        GridRowKeys::PressAt(grid, L::ColContent, r.row, Qt::Key_Return);
        ASSERT_EQ(actions.size(), buttons ? 1 : 0);
        if (buttons) {
            EXPECT_EQ(actions[0][0].toInt(), L::ActionEdit);
            EXPECT_EQ(actions[0][1].toInt(), id);
        }

        actions.clear();
        {
            // Cancel keeps the memo, so the row still has its three buttons when the Tab walk
            // below needs them.
            CancelAnswer answer;
            GridRowKeys::PressAt(grid, L::ColContent, r.row, Qt::Key_Delete);
            ASSERT_EQ(answer.shown.size(), buttons ? 1 : 0);
            if (buttons) {
                EXPECT_EQ(answer.shown[0].text, "您确定要删除吗？");
            }
        }
        EXPECT_EQ(actions.size(), 0);
        EXPECT_EQ(NoteCount(), 1);

        // Comes last because the walk ends by leaving the grid.
        GridRowKeys::ExpectTabWalk(grid, L::ColContent, r.row, r.buttons);
    }
}
