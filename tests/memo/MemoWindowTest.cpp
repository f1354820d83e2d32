// The memo window offscreen against a real data.db with the memo clock
// fixed: the calendar and list views, the day texts of the month grid and
// its action box, the year and month pickers, the reminder modes and what
// closing marks read.
#include "CActiveNoteCalendarDlg.h"
#include "CActiveNoteDlg.h"
#include "CActiveNoteListDlg.h"
#include "CNoteMonthCalendarCtrl.h"
#include "GridTestUtil.h"
#include "MemoFixture.h"

#include <CNameListDlg.h>
#include <CSkinBtn.h>
#include <CSpreadGrid.h>
#include <CSysBLL.h>
#include <GridHelpers.h>
#include <MsgBoxRecorder.h>
#include <SpreadApi.h>

#include <QMouseEvent>
#include <QTest>

namespace {

// The window with the add dialog played by the test: the records it was
// shown are kept, and it ends with Cancel.
class RecordingNoteDlg : public CActiveNoteDlg {
public:
    using CActiveNoteDlg::CActiveNoteDlg;
    // Belongs to one window, so the list starts empty after each Open and a test can expect
    // exactly the records of its own case.
    QList<CAcctiveNoteInfo> shown;

protected:
    // Answers at once, so no modal dialog waits for input that an offscreen run would never give.
    int RunNoteDialog(const CAcctiveNoteInfo& note) override
    {
        shown.append(note);
        return Rejected;
    }
};

class MemoWindowTest : public MemoFixture {
protected:
    // The window was given a plain pointer to the services, so it has to go before the base class
    // releases main.
    void TearDown() override
    {
        dlg.reset();
        MemoFixture::TearDown();
    }
    // Opens a window and replaces the one of an earlier case; the new window is built before the
    // old one is destroyed. Mode, origin, time and memo identifier are set before show(), so the
    // window already has them when it appears. Only ModeDefault counts as coming from the function
    // list, and noteId matters to the tests that open a single memo.
    RecordingNoteDlg& Open(int mode, const QDateTime& date, int noteId = 0)
    {
        dlg = std::make_unique<RecordingNoteDlg>(nullptr, main.get());
        dlg->SetOpenMode(mode);
        dlg->SetFromFunctionList(mode == CActiveNoteDlg::ModeDefault);
        dlg->SetDateTime(date);
        dlg->SetNoteId(noteId);
        // Raised here by hand, so that the tests can see closing the window lower it again.
        main->m_bNoteWndOpen = true;
        dlg->show();
        return *dlg;
    }
    [[nodiscard]] CNoteMonthCalendarCtrl* Grid() const { return dlg->CalendarView()->Calendar(); }
    // Sends the event straight to the grid, so hovering does not depend on where the real pointer
    // is. The point is in the grid's own coordinates.
    void Move(const QPoint& at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), Grid()->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Grid(), &move);
        // Drawing the highlighted day makes its action box live.
        (void)Grid()->grab();
    }
    // Everything ActiveNotes holds, row by row.
    [[nodiscard]] QStringList Dump() const
    {
        QStringList rows;
        // Taking all columns in identifier order lets two dumps be compared as lists, and a change
        // shows even in a column that no test names.
        CppSQLite3Query q = main->m_db.execQuery(QStringLiteral("select * from ActiveNotes order by ActiveNoteID"));
        for (; !q.eof(); q.nextRow()) {
            QStringList fields;
            for (int i = 0; i < q.numFields(); ++i)
                fields << q.fieldValue(i);
            rows << fields.join(QLatin1Char('|'));
        }
        return rows;
    }

    // Null until Open is called; Grid and the tests use it without checking.
    std::unique_ptr<RecordingNoteDlg> dlg;
};

// Half past nine differs from the memo clock's 09:00, so a time taken from the window can be told
// from one taken from the clock.
const QDateTime kMay16(QDate(2012, 5, 16), QTime(9, 30));

}  // namespace

TEST_F(MemoWindowTest, FromTheFunctionListItShowsTheCalendarOfTheMonth)
{
    AddNote(QStringLiteral("2012-05-05 10:00"), QStringLiteral("12345678"));
    for (const char* text : {"一", "二", "三"})
        AddNote(QStringLiteral("2012-05-08 11:00"), QString::fromUtf8(text));
    // Shares its day number with the memo of 5 May. If the month were ignored, day 5 would hold
    // two memos and no longer show the content of one.
    AddNote(QStringLiteral("2012-06-05 10:00"), QStringLiteral("下个月"));
    Open(CActiveNoteDlg::ModeDefault, kMay16);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("钧衡簿-备忘录"));
    EXPECT_TRUE(dlg->CalendarView()->isVisible());
    EXPECT_FALSE(dlg->ListView()->isVisible());
    // The button of the view on show is disabled and the other one enabled; the tests use this
    // pair to tell which view is current.
    EXPECT_FALSE(dlg->CalendarViewButton()->isEnabled());
    EXPECT_TRUE(dlg->ListViewButton()->isEnabled());
    EXPECT_EQ(dlg->YearButton()->text(), QStringLiteral("2012年"));
    EXPECT_EQ(dlg->MonthButton()->text(), QStringLiteral("5月"));
    EXPECT_EQ(Grid()->Date(), QDate(2012, 5, 16));

    // A single memo gives its content, several give their count, and a day without memos gives an
    // empty text. The cell shortens the eight characters of "12345678" to seven and three dots,
    // while the five characters of the count fit unchanged.
    const struct {
        int day;
        const char* dayText;
        const char* cellText;
    } cases[] = {
        {5, "12345678", "1234567..."},
        {8, "3条备忘录", "3条备忘录"},
        {6, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Grid()->DayText(c.day), QString::fromUtf8(c.dayText)) << c.day;
        EXPECT_EQ(CNoteMonthCalendarCtrl::ShortText(Grid()->DayText(c.day)), QString::fromUtf8(c.cellText)) << c.day;
    }
    // May has 31 days, and days without memos have an entry too.
    EXPECT_EQ(dlg->DayTexts().size(), 31);
    Move(Grid()->DayCellRect(5).center());
    // The tip carries the whole content, which the cell shows only in its cut form.
    EXPECT_EQ(Grid()->TipText(), QStringLiteral("12345678"));
    EXPECT_EQ(Grid()->toolTip(), QStringLiteral("12345678"));
    EXPECT_EQ(Grid()->ActionMode(), CNoteMonthCalendarCtrl::ModeViewAndAdd);
}

TEST_F(MemoWindowTest, TheHeaderTellsItsClicksAndTheActionBoxViewsOrAdds)
{
    // Moves today to the day the window is opened on, so both stand in December.
    clock.Set(QDate(2012, 12, 16));
    AddNote(QStringLiteral("2012-12-05 10:00"), QStringLiteral("对账"));
    // Day 5 holds a memo, so the left half of its box lists the day and the right half adds. Day 6
    // is empty and both halves add. An added memo takes the clicked day and the window's time,
    // which gives "2012-12-05 09:30" for day 5.
    const struct {
        int day;
        bool leftHalf;
        const char* listed;  // the day listed, or none: the add dialog opens
        const char* added;
        int mode;
    } cases[] = {
        {5, true, "2012-12-05", "", CNoteMonthCalendarCtrl::ModeViewAndAdd},
        {5, false, "", "2012-12-05 09:30", CNoteMonthCalendarCtrl::ModeViewAndAdd},
        {6, true, "", "2012-12-06 09:30", CNoteMonthCalendarCtrl::ModeAddOnly},
        {6, false, "", "2012-12-06 09:30", CNoteMonthCalendarCtrl::ModeAddOnly},
    };
    for (const auto& c : cases) {
        // The number names the case in a failure message: day 5 on the left half gives 51, day 6
        // on the right half gives 60.
        SCOPED_TRACE(c.day * 10 + c.leftHalf);
        Open(CActiveNoteDlg::ModeDefault, QDateTime(QDate(2012, 12, 16), QTime(9, 30)));
        const QRect box = Grid()->ActionRect(c.day);
        // Five pixels in from the edge stays inside the box and well away from the middle, where
        // the two halves meet.
        const QPoint at = c.leftHalf ? QPoint(box.left() + 5, box.center().y()) : QPoint(box.right() - 5, box.center().y());
        // Has to come before the checks and the click, because the box reacts only after its day
        // has been drawn highlighted.
        Move(at);
        EXPECT_EQ(Grid()->ActionMode(), c.mode);
        EXPECT_TRUE(Grid()->IsOverActiveAction(at));
        EXPECT_EQ(Grid()->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(Grid(), Qt::LeftButton, {}, at);
        const QString listed = QString::fromUtf8(c.listed);
        // Each case fills either the listed day or the added time, so an empty listed day means
        // that the add dialog is expected.
        if (!listed.isEmpty()) {
            EXPECT_TRUE(dlg->shown.isEmpty());
            EXPECT_FALSE(dlg->CalendarView()->isVisible());
            EXPECT_TRUE(dlg->ListView()->isVisible());
            EXPECT_EQ(dlg->ListView()->SelectedDay(), 5);
            EXPECT_EQ(dlg->DayModeNow(), CActiveNoteDlg::DayModeDay);
            EXPECT_EQ(dlg->Notes().size(), 1);
            EXPECT_TRUE(dlg->CalendarViewButton()->isEnabled());
            EXPECT_FALSE(dlg->ListViewButton()->isEnabled());
        } else {
            // Fatal on purpose, as the lines below read the first record and must not run on an
            // empty list.
            ASSERT_EQ(dlg->shown.size(), 1);
            EXPECT_EQ(dlg->shown[0].m_strNoteTime, QString::fromUtf8(c.added));
            // Identifier 0 marks a record that is not stored yet, and 5 minutes is the lead time a
            // new memo starts with.
            EXPECT_EQ(dlg->shown[0].m_nNoteID, 0);
            EXPECT_EQ(dlg->shown[0].m_nAheadTime, 5);
            EXPECT_EQ(dlg->shown[0].m_strUserName, QStringLiteral("老板"));
            EXPECT_TRUE(dlg->CalendarView()->isVisible()) << "adding keeps the calendar";
        }
    }
    // The header tells what its clicks mean and changes no month.
    const int column = Grid()->width() / 7;
    // Of the seven columns the first, the middle and the last carry a tip, and column 2 stands for
    // those without one. Each is hit at its middle: in a grid 700 wide a column takes 100, so
    // column 3 is hit at x 350.
    const std::pair<int, const char*> tips[] = {
        {0, "单击: 减小月份"}, {3, "单击: 切换到当前日期"}, {6, "单击: 增加月份"}, {2, ""}};
    for (const auto& [col, tip] : tips) {
        // A fresh window for each column keeps an earlier click from influencing the month checked
        // here.
        Open(CActiveNoteDlg::ModeDefault, QDateTime(QDate(2012, 12, 16), QTime(9, 30)));
        const QPoint at(col * column + column / 2, 10);
        Move(at);
        EXPECT_EQ(Grid()->TipText(), QString::fromUtf8(tip)) << col;
        QTest::mouseClick(Grid(), Qt::LeftButton, {}, at);
        EXPECT_EQ(Grid()->Date().month(), 12);
    }
}

TEST_F(MemoWindowTest, PickersStepAndWrapAndKeepTheDayWithinTheMonth)
{
    // Each picker wraps within its own range: December steps to January of the same year, and five
    // steps from 2012 pass 2016 and land on 2007. A day the new month lacks becomes its last day,
    // so 31 May gives 30 June and 31 March gives 29 February, 2012 being a leap year.
    const struct {
        QDateTime date;
        bool year;
        bool next;
        int steps;
        const char* yearText;
        const char* monthText;
        QDate shown;
    } cases[] = {
        {QDateTime(QDate(2012, 12, 16), QTime(9, 30)), false, true, 1, "2012年", "1月", QDate(2012, 1, 16)},
        {QDateTime(QDate(2012, 1, 16), QTime(9, 30)), false, false, 1, "2012年", "12月", QDate(2012, 12, 16)},
        {QDateTime(QDate(2012, 12, 16), QTime(9, 30)), true, true, 4, "2016年", "12月", QDate(2016, 12, 16)},
        {QDateTime(QDate(2012, 12, 16), QTime(9, 30)), true, true, 5, "2007年", "12月", QDate(2007, 12, 16)},
        {QDateTime(QDate(2012, 5, 31), QTime(9, 30)), false, true, 1, "2012年", "6月", QDate(2012, 6, 30)},
        {QDateTime(QDate(2012, 3, 31), QTime(9, 30)), false, false, 1, "2012年", "2月", QDate(2012, 2, 29)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toString(Qt::ISODate).toStdString());
        Open(CActiveNoteDlg::ModeDefault, c.date);
        for (int i = 0; i < c.steps; ++i)
            c.year ? dlg->StepYear(c.next) : dlg->StepMonth(c.next);
        EXPECT_EQ(dlg->YearButton()->text(), QString::fromUtf8(c.yearText));
        EXPECT_EQ(dlg->MonthButton()->text(), QString::fromUtf8(c.monthText));
        // The time of day has to survive the step, and the grid must show the same clamped date as
        // the window.
        EXPECT_EQ(dlg->DateTime(), QDateTime(c.shown, QTime(9, 30)));
        EXPECT_EQ(Grid()->Date(), c.shown);
    }
    Open(CActiveNoteDlg::ModeDefault, QDateTime(QDate(2012, 12, 16), QTime(9, 30)));
    QStringList years;
    for (const CIdNameData& item : dlg->YearList()->Items())
        years << item.m_strName;
    // The ends of the list are the years between which StepYear wraps above: five before 2012 and
    // four after it, ten in all.
    EXPECT_EQ(years.first(), QStringLiteral("2007年"));
    EXPECT_EQ(years.last(), QStringLiteral("2016年"));
    EXPECT_EQ(years.size(), 10);
    EXPECT_EQ(dlg->MonthList()->Items().size(), 12);
}

TEST_F(MemoWindowTest, ReminderModesListTheirMemosAndClosingMarksThemRead)
{
    const int august = AddNote(QStringLiteral("2012-08-20 10:00"), QStringLiteral("八月的事"));
    // Measured against 09:30 on 6 May, this memo is due from 09:25 and the next one from 09:00.
    // The evening memo is due only at 17:55, so it must stay unread. The June memo has the same
    // day number and time in the month that StepMonth moves to.
    const int dueA = AddNote(QStringLiteral("2012-05-06 09:30"), QStringLiteral("到点一"), 1, 5);
    const int dueB = AddNote(QStringLiteral("2012-05-06 09:00"), QStringLiteral("到点二"), 1, 0);
    const int later = AddNote(QStringLiteral("2012-05-06 18:00"), QStringLiteral("晚上"), 1, 5);
    const int june = AddNote(QStringLiteral("2012-06-06 09:30"), QStringLiteral("六月"), 1, 5);

    // One memo of another month: listed, and the window goes to its time.
    Open(CActiveNoteDlg::ModeOneNote, kMay16, august);
    EXPECT_TRUE(dlg->ListView()->isVisible());
    EXPECT_FALSE(dlg->CalendarView()->isVisible());
    EXPECT_TRUE(dlg->CalendarViewButton()->isEnabled());
    EXPECT_FALSE(dlg->ListViewButton()->isEnabled());
    ASSERT_EQ(dlg->ListView()->Notes().size(), 1);
    EXPECT_EQ(dlg->ListView()->Notes()[0].m_nNoteID, august);
    EXPECT_EQ(dlg->DateTime(), QDateTime(QDate(2012, 8, 20), QTime(10, 0)));
    dlg->OnButtonClose();
    EXPECT_FALSE(main->m_bNoteWndOpen);
    EXPECT_EQ(Field(august, QStringLiteral("IsRead")), 1);

    // The memos due at a time; stepping to another month first does not
    // change which memos closing marks read.
    Open(CActiveNoteDlg::ModeDueNotes, QDateTime(QDate(2012, 5, 6), QTime(9, 30)));
    QList<int> listed;
    for (const CAcctiveNoteInfo& n : dlg->ListView()->Notes())
        listed << n.m_nNoteID;
    // Checks only that both due memos are listed; that the evening memo is left alone is checked
    // through IsRead after closing.
    EXPECT_TRUE(listed.contains(dueA) && listed.contains(dueB)) << listed.size();
    // Shows June before closing. If closing took its memos from the month on view, the June memo
    // would be marked and the two due ones left unread.
    dlg->StepMonth(true);
    dlg->OnButtonClose();
    EXPECT_EQ(Field(dueA, QStringLiteral("IsRead")), 1);
    EXPECT_EQ(Field(dueB, QStringLiteral("IsRead")), 1);
    EXPECT_EQ(Field(later, QStringLiteral("IsRead")), 0);
    EXPECT_EQ(Field(june, QStringLiteral("IsRead")), 0);
    EXPECT_FALSE(main->m_bNoteWndOpen);

    // From the function list: no row changes, whatever is looked at.
    const QStringList before = Dump();
    Open(CActiveNoteDlg::ModeDefault, kMay16);
    // Visits both views and a second month, so that their loading has run before the rows are
    // compared.
    dlg->ShowListView();
    dlg->StepMonth(true);
    dlg->ShowCalendarView();
    dlg->OnButtonClose();
    EXPECT_EQ(Dump(), before);
    EXPECT_FALSE(main->m_bNoteWndOpen);
}

TEST_F(MemoWindowTest, AMonthlyMemoReadFromItsReminderMovesToItsNextOccurrence)
{
    const int monthly =
        AddNote(QStringLiteral("2013-01-31 10:00"), QStringLiteral("月结"), 1, 5, CAcctiveNoteInfo::Monthly);
    Open(CActiveNoteDlg::ModeOneNote, kMay16, monthly);
    dlg->OnButtonClose();
    EXPECT_EQ(Field(monthly, QStringLiteral("IsRead")), 1);
    // The memo just read keeps its row with IsRead at 1, and the next occurrence is a row of its
    // own. Its identifier is not known here, so it is found by content and by being unread.
    CppSQLite3Query q = main->m_db.execQuery(
        QStringLiteral("select ActiveNoteTime from ActiveNotes where ActiveContent=? and IsRead=0"), {QStringLiteral("月结")});
    ASSERT_FALSE(q.eof());
    // One month after 31 January would be 31 February. February 2013 has 28 days, so the three
    // days left over lead to 3 March. The month picker behaves differently and stops at the last
    // day of the month.
    EXPECT_EQ(q.fieldValue(0), QStringLiteral("2013-03-03 10:00"));
}

TEST_F(MemoWindowTest, ChangesFromTheListReloadTheDayOrTheWholeMonth)
{
    const int fifth = AddNote(QStringLiteral("2012-05-05 10:00"), QStringLiteral("五号"));
    AddNote(QStringLiteral("2012-05-08 10:00"), QStringLiteral("八号"));
    // Two memos lie in May and one of them on the 5th, so the number of rows after a change tells
    // whether the list was reloaded for the month or for the day.
    const struct {
        bool wholeMonth;
        int rowsAfter;
    } cases[] = {{true, 2}, {false, 1}};
    for (const auto& c : cases) {
        Open(CActiveNoteDlg::ModeDefault, kMay16);
        dlg->ShowListView();
        if (c.wholeMonth)
            dlg->ListView()->MonthButton()->click();
        else
            dlg->ListView()->DayButton(5)->click();
        EXPECT_EQ(dlg->DayModeNow(), c.wholeMonth ? CActiveNoteDlg::DayModeMonth : CActiveNoteDlg::DayModeDay);
        // Both rounds toggle the same memo, so the second starts from the flag the first one left.
        // The check therefore compares with the value read just before and not with a fixed one.
        const int isCancel = Field(fifth, QStringLiteral("IsCancel"));
        dlg->OnNoteAction(CActiveNoteListDlg::ActionToggleCancel, fifth);
        EXPECT_NE(Field(fifth, QStringLiteral("IsCancel")), isCancel);
        EXPECT_EQ(dlg->ListView()->Notes().size(), c.rowsAfter) << c.wholeMonth;
        // Edit opens the add dialog with the stored record.
        dlg->OnNoteAction(CActiveNoteListDlg::ActionEdit, fifth);
        // Exactly one record also shows that toggling opened no dialog, since the window is new in
        // each round.
        ASSERT_EQ(dlg->shown.size(), 1);
        EXPECT_EQ(dlg->shown[0].m_nNoteID, fifth);
        EXPECT_EQ(dlg->shown[0].m_strContent, QStringLiteral("五号"));
    }
    // Adding from the button: a new record at the window's time.
    Open(CActiveNoteDlg::ModeDefault, kMay16);
    dlg->AddButton()->click();
    ASSERT_EQ(dlg->shown.size(), 1);
    // The time is the window's 09:30 and not the memo clock's 09:00.
    EXPECT_EQ(dlg->shown[0].m_strNoteTime, QStringLiteral("2012-05-16 09:30"));
    EXPECT_EQ(dlg->shown[0].m_nIsActive, 0);
    // 16 May 2012 is a Wednesday, the fourth day when Sunday counts as 1.
    EXPECT_EQ(dlg->shown[0].m_nWeekDay, 4);
}

TEST_F(MemoWindowTest, CancelRestoreAndDeleteFromTheListShowAtOnce)
{
    const int fifth = AddNote(QStringLiteral("2012-05-05 10:00"), QStringLiteral("五号"));
    const int eighth = AddNote(QStringLiteral("2012-05-08 10:00"), QStringLiteral("八号"));
    Open(CActiveNoteDlg::ModeDefault, kMay16);
    dlg->ShowListView();
    dlg->ListView()->MonthButton()->click();
    CSpreadGrid* grid = dlg->ListView()->Grid();
    // Looks the cell up at each click, so the position is current after a reload. The assertion
    // leaves only this lambda when it fails, and the test itself goes on.
    auto click = [grid](int col, int row) {
        QRect rect;
        ASSERT_TRUE(SSGetCellRect(grid, col, row, &rect));
        GridTestUtil::ClickAt(*grid, rect);
    };
    // Spread rows are numbered for the grid's callers, so modelRow has to translate the row before
    // the model is asked for its text.
    auto caption = [grid](int col, int row) { return grid->model().displayText(grid->modelRow(row), col); };
    auto listed = [this] {
        QList<int> ids;
        for (const CAcctiveNoteInfo& n : dlg->ListView()->Notes())
            ids << n.m_nNoteID;
        return ids;
    };
    ASSERT_EQ(listed(), (QList<int>{fifth, eighth}));
    // The caption names what the next click will do: a cancelled memo offers "恢复" and a restored
    // one offers "取消". The second step starts from the state the first one left, so their order
    // matters.
    const struct {
        int isCancel;
        const char* caption;
    } steps[] = {{1, "恢复"}, {0, "取消"}};
    for (const auto& step : steps) {
        click(CActiveNoteListDlg::ColCancel, 1);
        EXPECT_EQ(Field(fifth, QStringLiteral("IsCancel")), step.isCancel);
        // Cancelling must not drop the memo from the list, and the assertion guards the access to
        // the first record below.
        ASSERT_EQ(dlg->ListView()->Notes().size(), 2);
        EXPECT_EQ(dlg->ListView()->Notes()[0].m_nIsCancel, step.isCancel);
        EXPECT_EQ(caption(CActiveNoteListDlg::ColCancel, 1), QString::fromUtf8(step.caption));
    }
    {
        // The inner block ends the recorder's life right after the delete click, before the
        // results are checked.
        MsgBoxRecorder ok;
        click(CActiveNoteListDlg::ColDelete, 1);
    }
    EXPECT_EQ(NoteCount(), 1);
    EXPECT_EQ(listed(), (QList<int>{eighth}));
    // With the memo of the 5th gone, the one of the 8th moves up to row 1. The table, the list's
    // records and the grid's text are checked separately, as each could be left behind by a missed
    // reload.
    EXPECT_EQ(GetGridCellText(grid, CActiveNoteListDlg::ColContent, 1), QStringLiteral("八号"));
}

TEST_F(MemoWindowTest, EscapeIsSwallowedAndTheCloseButtonCloses)
{
    Open(CActiveNoteDlg::ModeDefault, kMay16);
    // QDialog closes on Escape by default, so the window has to catch the key to stay open with
    // its flag still set.
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(main->m_bNoteWndOpen);
    // The close button is the way out here, and it has to hide the window and lower the flag
    // together.
    dlg->CloseButton()->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(main->m_bNoteWndOpen);
}
