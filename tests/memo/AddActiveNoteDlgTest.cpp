// The add and edit memo dialog offscreen against a real data.db: the
// pickers as it opens a record, the reminder controls, the lists under
// their anchors, and saving with its checks and its failure.
#include "CAddActiveNoteDlg.h"
#include "CDatePopupDlg.h"
#include "MemoFixture.h"

#include <CBalloonTip.h>
#include <CNameListDlg.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <InputMethodCaret.h>
#include <MemoRules.h>
#include <MsgBoxRecorder.h>
#include <TypeText.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Drives the real dialog with mouse clicks and key presses, then checks what its widgets show or
// what the database holds. Open puts a record into a dialog and shows it, NewNote builds the
// record, and Click and Pick stand for the user's hand. The dialog works on the same main object
// whose m_db the tests read, so a save can be seen at once with plain SQL. Each test opens its own
// dialog, and the records it needs are set up before that.
class AddActiveNoteDlgTest : public MemoFixture {
protected:
    // SetNote comes before show, so the pickers are filled when the window first appears. The
    // window is made active because several tests ask for the focus widget, and the events are run
    // so that pending focus and layout work is done before the caller looks. The check is an
    // EXPECT because gtest's ASSERT macros need a function that returns void. The caller owns the
    // dialog.
    std::unique_ptr<CAddActiveNoteDlg> Open(const CAcctiveNoteInfo& note)
    {
        auto dlg = std::make_unique<CAddActiveNoteDlg>(nullptr, main.get());
        dlg->SetNote(note);
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        QApplication::processEvents();
        return dlg;
    }
    // Sets only the time and the reminder's lead time; the other fields keep their defaults. An
    // empty time stands for a record without a date yet.
    static CAcctiveNoteInfo NewNote(const QString& time)
    {
        CAcctiveNoteInfo note;
        note.m_strNoteTime = time;
        note.m_nAheadTime = MemoRules::kNewAheadTime;
        return note;
    }
    // Clicks the middle of the widget in its own coordinates, then runs the events, so a list or
    // pop-up opened by the click can be checked on the next line.
    static void Click(QWidget* w)
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QApplication::processEvents();
    }
    // Picks the row of a list that is open under its anchor.
    static void Pick(CNameListDlg* list, int row)
    {
        // A failed ASSERT here leaves only Pick, not the calling test, whose later checks still
        // run.
        ASSERT_TRUE(list->isVisible());
        list->SetCurrentRow(row);
        ASSERT_TRUE(list->CommitSelection());
        QApplication::processEvents();
    }
};

}  // namespace

// The minute goes up to the next multiple of five but stops at 55, and the hour never moves: 52
// becomes 55, 50 stays, 1 becomes 5, and 57 is held at 55 instead of turning into 10 o'clock. The
// row in the list is the minute divided by five, so 55 gives row 11. Labels carry no leading zero.
TEST_F(AddActiveNoteDlgTest, OpensTheRecordTimeOnTheFiveMinuteSteps)
{
    const struct {
        const char* time;
        const char* hour;
        const char* minute;
        int minuteRow;
    } cases[] = {
        {"2012-05-06 09:57", "9时", "55分", 11},
        {"2012-05-06 09:52", "9时", "55分", 11},
        {"2012-05-06 09:50", "9时", "50分", 10},
        {"2012-05-06 08:00", "8时", "0分", 0},
        {"2012-05-06 23:01", "23时", "5分", 1},
    };
    for (const auto& c : cases) {
        auto dlg = Open(NewNote(QString::fromUtf8(c.time)));
        EXPECT_EQ(dlg->windowTitle(), "钧衡簿－添加备忘录");
        EXPECT_EQ(dlg->DateButton()->text(), "2012年05月06日") << c.time;
        EXPECT_EQ(dlg->HourButton()->text(), QString::fromUtf8(c.hour)) << c.time;
        EXPECT_EQ(dlg->MinuteButton()->text(), QString::fromUtf8(c.minute)) << c.time;
        // The list must open on the row of the rounded minute, not on the raw minute of the
        // record.
        Click(dlg->MinuteButton());
        EXPECT_TRUE(dlg->MinuteList()->isVisible());
        EXPECT_EQ(dlg->MinuteList()->CurrentRow(), c.minuteRow) << c.time;
    }
}

TEST_F(AddActiveNoteDlgTest, ANewRecordOpensOnTodayWithTheReminderControlsHidden)
{
    // With an empty time the date picker falls back to the current day of the test, 16 May 2012.
    auto dlg = Open(NewNote(QString()));
    EXPECT_EQ(dlg->DateButton()->text(), "2012年05月16日");
    EXPECT_EQ(dlg->AheadEdit()->text(), "五分钟");
    EXPECT_EQ(dlg->FrequencyEdit()->text(), "只提醒一次");
    // The content box has the focus from the start, so the user can type without a click.
    EXPECT_EQ(QApplication::focusWidget(), dlg->ContentEdit());
    for (QWidget* w : dlg->ReminderControls())
        EXPECT_FALSE(w->isVisible());
    // The tick box shows the reminder controls on the first click and hides them again on the
    // second, so both directions are covered.
    Click(dlg->RemindCheck());
    EXPECT_EQ(dlg->RemindCheck()->GetCheck(), 1);
    for (QWidget* w : dlg->ReminderControls())
        EXPECT_TRUE(w->isVisible());
    Click(dlg->RemindCheck());
    for (QWidget* w : dlg->ReminderControls())
        EXPECT_FALSE(w->isVisible());
}

TEST_F(AddActiveNoteDlgTest, FocusOnTheAheadEditOpensItsListAndAPickFillsIt)
{
    CAcctiveNoteInfo note = NewNote(QStringLiteral("2012-05-06 08:00"));
    // The reminder must be active, because its controls are otherwise hidden and the edit could
    // not take the focus visibly.
    note.m_nIsActive = 1;
    // The lead time is in minutes: 300 / 60 gives the five hours expected in the edit.
    note.m_nAheadTime = 300;
    auto dlg = Open(note);
    EXPECT_EQ(dlg->AheadEdit()->text(), "五小时");
    // No click is involved here; gaining the focus is enough to open the list.
    dlg->AheadEdit()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(dlg->AheadList()->isVisible());
    // The list opens on "五分钟" whatever the record holds.
    EXPECT_EQ(dlg->AheadList()->CurrentRow(), 1);
    // Row 3 is fifteen minutes. The pick must both fill the edit and close the list.
    Pick(dlg->AheadList(), 3);
    EXPECT_EQ(dlg->AheadEdit()->text(), "十五分钟");
    EXPECT_FALSE(dlg->AheadList()->isVisible());
    // The hour list replaces an open date pop-up.
    Click(dlg->DateButton());
    EXPECT_TRUE(dlg->DatePopup()->isVisible());
    Click(dlg->HourButton());
    EXPECT_FALSE(dlg->DatePopup()->isVisible());
    EXPECT_TRUE(dlg->HourList()->isVisible());
    // Hour rows start at 0, so row 8 is the record's eight o'clock.
    EXPECT_EQ(dlg->HourList()->CurrentRow(), 8);
}

TEST_F(AddActiveNoteDlgTest, EmptyContentShowsTheBalloonAndStoresNothing)
{
    // The record has a valid time, which leaves the missing content as the only reason to refuse
    // the save.
    auto dlg = Open(NewNote(QStringLiteral("2012-05-06 08:00")));
    Click(dlg->SaveButton());
    ASSERT_TRUE(dlg->Tip()->IsShown());
    EXPECT_EQ(dlg->Tip()->Text(), "请填写备忘内容！");
    EXPECT_EQ(dlg->Tip()->AutoPopDelay(), 3000);
    // The balloon points 20 pixels right and 10 down from the corner of the content box, in screen
    // coordinates.
    EXPECT_EQ(dlg->Tip()->TipPoint(), dlg->ContentEdit()->mapToGlobal(QPoint(20, 10)));
    EXPECT_EQ(QApplication::focusWidget(), dlg->ContentEdit());
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(NoteCount(), 0);
}

TEST_F(AddActiveNoteDlgTest, BlankContentIsStored)
{
    auto dlg = Open(NewNote(QStringLiteral("2012-05-06 08:00")));
    // Only text of length zero is refused. Spaces are not trimmed before the check, so three of
    // them count as content.
    TypeText(dlg->ContentEdit(), QStringLiteral("   "));
    Click(dlg->SaveButton());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(NoteCount(), 1);
}

TEST_F(AddActiveNoteDlgTest, SavesThePickedDateTimeReminderAndOperator)
{
    // The record starts on another day, hour and minute than those picked below, so a stored value
    // that was merely left over from the record would show.
    auto dlg = Open(NewNote(QStringLiteral("2012-05-16 10:30")));
    TypeText(dlg->ContentEdit(), QStringLiteral("进货"));
    // Enter in the content box is a new line, not a save.
    QTest::keyClick(dlg->ContentEdit(), Qt::Key_Return);
    TypeText(dlg->ContentEdit(), QStringLiteral("付款"));
    EXPECT_TRUE(dlg->isVisible());
    // Sets the caption directly in the form the pop-up writes. That the stored date follows it
    // shows that saving reads the day from the button's text.
    dlg->DateButton()->setText(CDatePopupDlg::ChosenText(QDate(2012, 5, 6)));
    Click(dlg->HourButton());
    Pick(dlg->HourList(), 8);
    Click(dlg->MinuteButton());
    Pick(dlg->MinuteList(), 1);
    EXPECT_EQ(dlg->MinuteButton()->text(), "5分");
    // Hidden with "提醒我" unticked, the shown choices are stored all the same.
    Click(dlg->RemindCheck());
    Click(dlg->AheadDropButton());
    Pick(dlg->AheadList(), 3);
    Click(dlg->FrequencyDropButton());
    Pick(dlg->FrequencyList(), 2);
    // Unticking comes last, so the row must hold IsActive 0 together with the lead time and
    // frequency chosen before.
    Click(dlg->RemindCheck());
    ASSERT_EQ(dlg->RemindCheck()->GetCheck(), 0);
    Click(dlg->SaveButton());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);

    // The table starts empty, so the first row is the one just saved.
    CppSQLite3Query row = main->m_db.execQuery(QStringLiteral("select * from ActiveNotes"));
    ASSERT_FALSE(row.eof());
    // Hour row 8 and minute row 1 give 08:05; the stored text is padded with zeros although the
    // button shows "5分".
    EXPECT_EQ(row.fieldValue(QStringLiteral("ActiveNoteTime")), "2012-05-06 08:05");
    EXPECT_EQ(row.fieldValue(QStringLiteral("ActiveContent")), "进货\n付款");
    // Weekdays count from Sunday as 1, and 6 May 2012 is a Sunday.
    EXPECT_EQ(row.getIntField(QStringLiteral("WeekDay")), 1);
    EXPECT_EQ(row.getIntField(QStringLiteral("IsActive")), 0);
    // The lead time is stored in minutes, 15 for row 3, while the frequency is stored as 2 for row
    // 2.
    EXPECT_EQ(row.getIntField(QStringLiteral("Aheadtime")), 15);
    EXPECT_EQ(row.getIntField(QStringLiteral("Frequency")), 2);
    EXPECT_EQ(row.fieldValue(QStringLiteral("UserName")), "老板");
    // The creation time comes from the test's current time, not from the picked date.
    EXPECT_EQ(row.fieldValue(QStringLiteral("CreateDate")), "2012-05-16 09:00");
}

TEST_F(AddActiveNoteDlgTest, EditingAnExpiredCancelledMemoRearmsIt)
{
    const int id = AddNote(QStringLiteral("2012-05-06 10:00"), QStringLiteral("对账"));
    // The three flags are set straight in the table to make a memo that has expired, been
    // cancelled and been read.
    main->m_db.execDML(QStringLiteral("update ActiveNotes set IsLost=1,IsCancel=1,IsRead=1 where ActiveNoteID=?"), {id});
    // Reading the record back gives the dialog its stored id and flags, so the save has an
    // existing row to change.
    const QList<CAcctiveNoteInfo> notes = DayNotes(QStringLiteral("2012-05-06"));
    ASSERT_EQ(notes.size(), 1);
    auto dlg = Open(notes[0]);
    EXPECT_EQ(dlg->ContentEdit()->toPlainText(), "对账");
    EXPECT_EQ(dlg->RemindCheck()->GetCheck(), 1);
    Click(dlg->SaveButton());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    // Still one row: the save updated the memo instead of adding a second one. Nothing was edited,
    // so saving alone clears the flags.
    EXPECT_EQ(NoteCount(), 1);
    EXPECT_EQ(Field(id, QStringLiteral("IsLost")), 0);
    EXPECT_EQ(Field(id, QStringLiteral("IsCancel")), 0);
    EXPECT_EQ(Field(id, QStringLiteral("IsRead")), 0);
}

TEST_F(AddActiveNoteDlgTest, ADatabaseFailureIsShownAndTheInputStays)
{
    // The SQLite trigger aborts each insert into the table with a known message, which gives a
    // repeatable failure without harming the file.
    main->m_db.execDML(QStringLiteral("create trigger refuse before insert on ActiveNotes "
                                      "begin select raise(abort, 'disk is full'); end;"));
    // The recorder has to exist before the save, because the message comes up while the click is
    // being handled.
    MsgBoxRecorder boxes;
    auto dlg = Open(NewNote(QStringLiteral("2012-05-06 08:00")));
    TypeText(dlg->ContentEdit(), QStringLiteral("盘点"));
    Click(dlg->SaveButton());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("SaveActiveNote Err:"))) << boxes.shown[0].text.toStdString();
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("disk is full")));
    EXPECT_EQ(boxes.shown[0].caption, boxes.shown[0].text);
    EXPECT_EQ(boxes.shown[0].iconStyle, MsgBox::IconInfo);
    EXPECT_EQ(boxes.shown[0].buttonMode, MsgBox::ButtonsOk);
    EXPECT_TRUE(dlg->isVisible());
    // After a failed save the dialog stays open with its text, so the user can try again without
    // typing anew.
    EXPECT_NE(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(dlg->ContentEdit()->toPlainText(), "盘点");
    EXPECT_EQ(NoteCount(), 0);
}

TEST_F(AddActiveNoteDlgTest, EscapeIsSwallowedAndEnterPressesTheFocusedButton)
{
    auto dlg = Open(NewNote(QStringLiteral("2012-05-06 08:00")));
    // A plain QDialog rejects itself on Escape; this one must stay open so that typed text is not
    // lost by one key.
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    // The focus decides which button Return presses: here it is Cancel, so the dialog closes
    // rejected and no row is written.
    dlg->CancelButton()->setFocus();
    QTest::keyClick(dlg->CancelButton(), Qt::Key_Return);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(NoteCount(), 0);
}

TEST_F(AddActiveNoteDlgTest, ControlsLieWhereTheLayoutPutsThem)
{
    auto dlg = Open(NewNote(QStringLiteral("2012-05-06 08:00")));
    // The expected numbers hold for this size only. At 420 by 300 the content box is 420 - 10 - 52
    // = 358 wide and 300 - 90 - 75 = 135 high, and the close button ends flush with the right
    // edge, 381 + 39 = 420.
    dlg->resize(420, 300);
    QApplication::processEvents();
    EXPECT_EQ(dlg->DateButton()->geometry(), QRect(52, 40, 120, 25));
    EXPECT_EQ(dlg->MinuteButton()->geometry(), QRect(222, 40, 50, 25));
    EXPECT_EQ(dlg->ContentEdit()->geometry(), QRect(52, 75, 420 - 10 - 52, 300 - 90 - 75));
    EXPECT_EQ(dlg->FrequencyDropButton()->geometry(), QRect(360, 220, 18, 25));
    EXPECT_EQ(dlg->SaveButton()->geometry(), QRect(420 - 174, 265, 77, 25));
    EXPECT_EQ(dlg->CloseButton()->geometry(), QRect(420 - 39, 0, 39, 24));
}

TEST_F(AddActiveNoteDlgTest, ADateIn2099IsKeptAsItIs)
{
    auto dlg = Open(NewNote(QStringLiteral("2099-12-31 23:55")));
    EXPECT_EQ(dlg->DateButton()->text(), "2099年12月31日");
    TypeText(dlg->ContentEdit(), QStringLiteral("续租"));
    Click(dlg->SaveButton());
    // Stops here on failure, since without a saved row the queries below would have nothing to
    // read.
    ASSERT_EQ(dlg->result(), QDialog::Accepted);
    const int id = main->m_db.execScalar(QStringLiteral("select max(ActiveNoteID) from ActiveNotes"));
    EXPECT_EQ(main->m_db.execScalarStr(QStringLiteral("select ActiveNoteTime from ActiveNotes where ActiveNoteID=?"), {id}),
              "2099-12-31 23:55");
    // 31 December 2099 is a Thursday, which is 5 when Sunday is 1.
    EXPECT_EQ(Field(id, QStringLiteral("WeekDay")), 5);
}

// The text has the focus as the dialog opens over its owner: the input
// method's candidates stand at its caret inside the dialog from the first
// moment, and after the dialog moves.
TEST_F(AddActiveNoteDlgTest, TheInputMethodStandsAtTheTextCaretAsTheDialogOpens)
{
    // The owner is declared before the dialog so that it is destroyed after it. The other way
    // round, the owner would delete its child, which lives on the stack.
    QWidget owner;
    owner.setGeometry(30, 30, 900, 600);
    owner.show();
    CAddActiveNoteDlg dlg(&owner, main.get());
    dlg.SetNote(NewNote(QStringLiteral("2099-12-31 10:00")));
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    // Waits for activation and not just for exposure, because the focus and the input method
    // follow the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), dlg.ContentEdit());
    EXPECT_TRUE(InputMethodAtCaret(dlg.ContentEdit()));

    // The caret keeps its place inside the dialog, but its place on the screen changes, and the
    // input method has to follow.
    dlg.move(dlg.pos() + QPoint(40, 25));
    QApplication::processEvents();
    EXPECT_TRUE(InputMethodAtCaret(dlg.ContentEdit()));
}
