/*
 * Runs the memo window around one current date, m_date, which the pickers, both views and the
 * queries share. The usual path is to bring m_date up to date, load a month, a day or the due
 * memos through ReadNoteFromQuery into m_notes and m_dayTexts, and then hand these to the list or
 * the calendar. The views change no records; they answer with signals, and the window edits the
 * database, reloads and shows again. The opener's settings have to be in place before the window
 * is first shown, because Initialise runs once.
 */
#include "CActiveNoteDlg.h"

#include "CActiveNoteCalendarDlg.h"
#include "CActiveNoteListDlg.h"
#include "CAddActiveNoteDlg.h"
#include "MemoButtons.h"

#include <CIdNameData.h>
#include <CNameListDlg.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSuperLog.h>
#include <CSysBLL.h>
#include <DialogKeys.h>
#include <MemoClock.h>
#include <MemoRules.h>

#include <QKeyEvent>

namespace {

// The second state repeats the normal picture, where the set below has one of its own.
const QStringList kStepStates = {QStringLiteral("normal"), QStringLiteral("normal"), QStringLiteral("press")};
const QStringList kThreeStates = {QStringLiteral("normal"), QStringLiteral("on"), QStringLiteral("press")};

QString YearText(int year) { return QStringLiteral("%1年").arg(year); }
QString MonthText(int month) { return QStringLiteral("%1月").arg(month); }

}  // namespace

// A null main falls back to the global main window. The methods use m_main without a test, so one
// of the two has to exist.
CActiveNoteDlg::CActiveNoteDlg(QWidget* parent, CQVMainServices* main)
    : CCaptionlessDlg(parent), m_main(main ? main : g_pMainDlg), m_date(MemoClock::Now())
{
    // The light ground reaches the bottom edge; no separator line.
    m_look.backMargins = QMargins(1, 10, 1, 1);
    m_look.separatorFromBottom = 0;
    m_look.captionLeft = 35;
    m_look.captionTop = 8;
    setWindowTitle(QStringLiteral("钧衡簿-备忘录"));
    // One empty text for each possible day, so that DayTexts has its 31 entries before anything is
    // loaded.
    for (int i = 0; i < kNoteDays; ++i)
        m_dayTexts.append(QString());
    // The controls come before the resize because Layout, which resize events call, dereferences
    // them.
    BuildControls();
    resize(kWidth, kHeight);
}

CActiveNoteDlg::~CActiveNoteDlg() = default;

// Sets everything before exec, since showing the window triggers the one-time Initialise. The
// value is read as a memo identifier in mode 3 and as a date and time in any other; a value that
// is no valid time leaves the date at the moment of construction.
int CActiveNoteDlg::Run(QWidget* parent, CQVMainServices* main, int mode, const QVariant& value)
{
    CActiveNoteDlg dlg(parent, main);
    dlg.SetOpenMode(mode);
    dlg.SetFromFunctionList(mode == ModeDefault);
    if (mode == ModeOneNote)
        dlg.SetNoteId(value.toInt());
    else if (value.toDateTime().isValid())
        dlg.SetDateTime(value.toDateTime());
    return dlg.exec();
}

// Creates the buttons, pickers and both views as children of the window, then connects them.
// Positions are left to Layout and contents to FillPickers.
void CActiveNoteDlg::BuildControls()
{
    const QString note = QStringLiteral("\\Skin2\\activenote\\");
    m_addBtn = MemoButtons::Make(this, QStringLiteral("\\Skin2\\btn\\btns_"), kThreeStates, QStringLiteral("添加备忘"));
    m_prevYear = MemoButtons::Make(this, note + QStringLiteral("btn_prev_"), kStepStates);
    m_yearBtn = MemoButtons::Make(this, note + QStringLiteral("btn_down_"), kStepStates);
    m_nextYear = MemoButtons::Make(this, note + QStringLiteral("btn_next_"), kStepStates);
    m_prevMonth = MemoButtons::Make(this, note + QStringLiteral("btn_prev_"), kStepStates);
    m_monthBtn = MemoButtons::Make(this, note + QStringLiteral("btn_down_"), kStepStates);
    m_nextMonth = MemoButtons::Make(this, note + QStringLiteral("btn_next_"), kStepStates);
    m_calendarBtn = MemoButtons::Make(this, QStringLiteral("\\Skin2\\chartmode\\chartmode_"), MemoButtons::kFourStates);
    m_listBtn = MemoButtons::Make(this, QStringLiteral("\\Skin2\\chartmode\\gridmode_"), MemoButtons::kFourStates);
    m_closeBtn = MemoButtons::Make(this, QStringLiteral("\\Skin2\\dialog\\btn_close_"), MemoButtons::kFourStates);
    m_calendarBtn->SetToolTipText(QStringLiteral("日历"));
    m_listBtn->SetToolTipText(QStringLiteral("列表"));
    for (CSkinBtn* b : {m_yearBtn, m_monthBtn})
        b->SetEdgeWidth(20);

    m_yearList = new CNameListDlg(this, m_main);
    m_monthList = new CNameListDlg(this, m_main);
    m_list = new CActiveNoteListDlg(this);
    m_calendar = new CActiveNoteCalendarDlg(this);
    // Both views start hidden; Initialise decides which one appears first.
    m_list->hide();
    m_calendar->hide();

    connect(m_addBtn, &QPushButton::clicked, this, &CActiveNoteDlg::OnButtonAdd);
    connect(m_prevYear, &QPushButton::clicked, this, [this] { StepYear(false); });
    connect(m_nextYear, &QPushButton::clicked, this, [this] { StepYear(true); });
    connect(m_prevMonth, &QPushButton::clicked, this, [this] { StepMonth(false); });
    connect(m_nextMonth, &QPushButton::clicked, this, [this] { StepMonth(true); });
    connect(m_yearBtn, &QPushButton::clicked, this, [this] { OpenPicker(m_yearList, m_yearBtn); });
    connect(m_monthBtn, &QPushButton::clicked, this, [this] { OpenPicker(m_monthList, m_monthBtn); });
    connect(m_calendarBtn, &QPushButton::clicked, this, &CActiveNoteDlg::ShowCalendarView);
    connect(m_listBtn, &QPushButton::clicked, this, &CActiveNoteDlg::ShowListView);
    connect(m_closeBtn, &QPushButton::clicked, this, &CActiveNoteDlg::OnButtonClose);
    // Both pickers share one slot, because the date is read back from the two button texts
    // together.
    for (CNameListDlg* list : {m_yearList, m_monthList})
        connect(list, &CNameListDlg::NameChosen, this, &CActiveNoteDlg::OnPickerCommit);
    connect(m_calendar, &CActiveNoteCalendarDlg::DayListRequested, this,
            [this](const QString& text) { OnDateChosen(text, false); });
    connect(m_calendar, &CActiveNoteCalendarDlg::AddRequested, this, &CActiveNoteDlg::AddNoteAt);
    connect(m_list, &CActiveNoteListDlg::DateChosen, this, &CActiveNoteDlg::OnDateChosen);
    // The list reports the day it settles on, also during a ShowNotes called from here, so m_date
    // can change inside that call.
    connect(m_list, &CActiveNoteListDlg::DateSet, this, [this](const QDateTime& date) {
        if (date.isValid())
            m_date = date;
    });
    connect(m_list, &CActiveNoteListDlg::NoteAction, this, &CActiveNoteDlg::OnNoteAction);
}

void CActiveNoteDlg::showEvent(QShowEvent* event)
{
    // Filled before the base class handles the event, so that the window is complete when it
    // appears.
    Initialise();
    CCaptionlessDlg::showEvent(event);
}

void CActiveNoteDlg::Initialise()
{
    // A second show event would otherwise reset the pickers and the view the user has chosen.
    if (m_initialised)
        return;
    m_initialised = true;
    if (!m_date.isValid())
        m_date = MemoClock::Now();
    // Copied before any loading or browsing moves m_date; OnButtonClose marks the due memos read
    // by this time.
    m_dueTime = m_date;
    FillPickers();
    Layout();
    // From the function list the calendar comes first and does its own loading. Otherwise the
    // memos are loaded here by mode and shown in the list.
    if (m_fromFunctionList) {
        ShowCalendarView();
        return;
    }
    if (m_openMode == ModeOneNote)
        LoadNoteById();
    else if (m_openMode == ModeDueNotes)
        LoadDueNotes();
    SetViewButtons(false);
    ShowListWithNotes();
}

void CActiveNoteDlg::FillPickers()
{
    const int year = m_date.date().year();
    QList<CIdNameData> years;
    // The current year lands at index kYearsBefore: for 2012 the rows run from 2007 to 2016, with
    // 2012 at index 5, the one preselected below.
    for (int y = year - kYearsBefore; y <= year + kYearsAfter; ++y)
        years.append(CIdNameData(y, YearText(y)));
    m_yearList->SetItems(years, kYearsBefore);
    m_yearBtn->setText(YearText(year));
    QList<CIdNameData> months;
    for (int m = 1; m <= 12; ++m)
        months.append(CIdNameData(m, MonthText(m)));
    // Rows count from 0 and months from 1, so December is row 11.
    m_monthList->SetItems(months, m_date.date().month() - 1);
    m_monthBtn->setText(MonthText(m_date.date().month()));
    // Filled hidden, so that the steps can move their selection.
    m_yearList->ShowBelow(m_yearBtn, false);
    m_monthList->ShowBelow(m_monthBtn, false);
}

// Turns the rows of a query into both forms the views need in one pass: the full records for the
// list and one text a day for the calendar. All the loaders end here, so each load replaces the
// memos of the one before.
void CActiveNoteDlg::ReadNoteFromQuery(CppSQLite3Query& query)
{
    QStringList texts;
    for (int i = 0; i < kNoteDays; ++i)
        texts.append(QString());
    // Counts start at 1 because the first memo of a day sets the text without touching the count;
    // the second then raises it to 2.
    QList<int> counts(kNoteDays, 1);
    m_notes.clear();
    try {
        for (; !query.eof(); query.nextRow()) {
            CAcctiveNoteInfo note = MemoRules::NoteFromRow(query);
            // The list shows the memos; whose they are it does not need.
            note.m_strUserName.clear();
            m_notes.append(note);
            const QDateTime at = CSysBLL::CString2LongCTime(note.m_strNoteTime);
            // A window opened for one memo moves to that memo's date, so the list opens on its
            // day. The mode lasts as long as the window, so a later load containing the memo sets
            // the date too.
            if (m_openMode == ModeOneNote && note.m_nNoteID == m_noteId && at.isValid())
                m_date = at;
            // A memo whose time cannot be read stays in the list but has no day in the calendar.
            if (!at.isValid())
                continue;
            // Days 1 to 31 map to slots 0 to 30. Three memos with text on the 5th fill slot 4
            // first with the content of the first, then with "2条备忘录" and last with "3条备忘录".
            const int slot = at.date().day() - 1;
            if (texts[slot].isEmpty()) {
                texts[slot] = note.m_strContent;
            } else {
                ++counts[slot];
                texts[slot] = QStringLiteral("%1条备忘录").arg(counts[slot]);
            }
        }
    } catch (const CppSQLite3Exception& e) {
        // A failure part way is logged, not passed on; the memos read up to then remain and are
        // shown.
        CSuperLog::WriteLog(QStringLiteral("ReadNoteFromQuery::%1").arg(e.errorMessage()), LOG_LEVEL_INFO, true);
    }
    m_dayTexts = texts;
}

// Takes the month from m_date, so callers bring the date up to date first. The count the call asks
// for is not used here.
void CActiveNoteDlg::LoadMonthNotes()
{
    long count = 0;
    CppSQLite3Query q = CSysBLL().GetCurMonthActiveNotes(
        m_main->m_db, m_date.toString(QStringLiteral("yyyy-MM-dd HH:mm")), m_main->m_strUserName, count);
    ReadNoteFromQuery(q);
}

// Loads by the date given and leaves m_date alone; the callers keep the two in step.
void CActiveNoteDlg::LoadDayNotes(const QDateTime& date)
{
    long count = 0;
    CppSQLite3Query q = CSysBLL().GetActiveNotesByDate(
        m_main->m_db, date.toString(QStringLiteral("yyyy-MM-dd HH:mm")), m_main->m_strUserName, count);
    ReadNoteFromQuery(q);
}

// Called from Initialise, while m_date still equals m_dueTime, so loading and the later marking
// use the same time.
void CActiveNoteDlg::LoadDueNotes()
{
    CppSQLite3Query q = CSysBLL().GetActiveNotes(m_main->m_db, m_main->m_strUserName, m_date);
    ReadNoteFromQuery(q);
}

// Selects by identifier alone; unlike the other loads it passes no user name.
void CActiveNoteDlg::LoadNoteById()
{
    CppSQLite3Query q = CSysBLL().GetActiveNoteByID(m_main->m_db, m_noteId);
    ReadNoteFromQuery(q);
}

// Rebuilds m_date from the texts on the year and month buttons, keeping the day and time it had.
// The button texts are therefore data: a change to YearText or MonthText has to be matched here.
void CActiveNoteDlg::SyncDateFromPickers()
{
    QString yearText = m_yearBtn->text();
    QString monthText = m_monthBtn->text();
    // remove changes the string in place, which is why copies of the texts are taken. A text that
    // is no number becomes 0, fails the date test below and leaves m_date as it was.
    const int year = yearText.remove(QStringLiteral("年")).toInt();
    const int month = monthText.remove(QStringLiteral("月")).toInt();
    // A kept day the picked month lacks (the 31st in June) becomes the
    // month's last day.
    const QDate first(year, month, 1);
    if (!first.isValid())
        return;
    const int day = std::min(m_date.date().day(), first.daysInMonth());
    // The text carries no seconds, so the new date stands on the full minute. With the 31st kept
    // and June 2012 picked it reads "2012-06-30 9:30" for half past nine.
    const QString text = QStringLiteral("%1-%2-%3 %4:%5")
                             .arg(year)
                             .arg(month, 2, 10, QLatin1Char('0'))
                             .arg(day, 2, 10, QLatin1Char('0'))
                             .arg(m_date.time().hour())
                             .arg(m_date.time().minute(), 2, 10, QLatin1Char('0'));
    const QDateTime at = CSysBLL::CString2LongCTime(text);
    if (at.isValid())
        m_date = at;
}

// Enables just the button that leads to the other view, so the view on display cannot be asked for
// again.
void CActiveNoteDlg::SetViewButtons(bool calendarShown)
{
    m_calendarBtn->setEnabled(!calendarShown);
    m_listBtn->setEnabled(calendarShown);
}

void CActiveNoteDlg::ShowListWithNotes()
{
    m_list->ShowNotes(m_date, m_notes);
    m_list->show();
    m_calendar->hide();
}

// The order matters: the load queries by the date taken from the pickers, and the calendar then
// shows the texts that load produced.
void CActiveNoteDlg::ShowCalendarView()
{
    SetViewButtons(true);
    SyncDateFromPickers();
    LoadMonthNotes();
    m_calendar->ShowMonth(m_date, m_dayTexts);
    m_list->hide();
}

// Goes back to the whole month even if a single day was listed before, and records that in
// m_dayMode for later reloads.
void CActiveNoteDlg::ShowListView()
{
    SetViewButtons(false);
    SyncDateFromPickers();
    LoadMonthNotes();
    m_dayMode = DayModeMonth;
    ShowListWithNotes();
}

// Serves both the calendar's day and the list's day and month choices. A text that is no date
// returns before anything changes, so the current view stays.
void CActiveNoteDlg::OnDateChosen(const QString& dateText, bool wholeMonth)
{
    const QDateTime at = CSysBLL::CString2LongCTime(dateText);
    if (!at.isValid())
        return;
    SetViewButtons(false);
    // The month is loaded by m_date, which is not set here: the list has already reported the
    // first of the month through DateSet before it asks.
    if (wholeMonth) {
        m_dayMode = DayModeMonth;
        LoadMonthNotes();
    } else {
        m_dayMode = DayModeDay;
        m_date = at;
        LoadDayNotes(at);
    }
    m_list->ShowNotes(at, m_notes);
    m_list->show();
    m_calendar->hide();
}

// Shows the data already loaded again in whichever view is up; it does not query, so callers load
// first.
void CActiveNoteDlg::RefreshVisibleView()
{
    if (m_calendar->isVisible()) {
        m_calendar->ShowMonth(m_date, m_dayTexts);
        return;
    }
    m_list->ResetMonthButton();
    m_list->ShowNotes(m_date, m_notes);
}

// Offers a record filled with the defaults for a new memo, dated at the window's current date.
// Nothing is reloaded unless the dialog ends with Accepted.
void CActiveNoteDlg::OnButtonAdd()
{
    CAcctiveNoteInfo note;
    note.m_nNoteID = 0;
    note.m_strNoteTime = m_date.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    note.m_nNoteType = 0;
    note.m_nIsActive = 0;
    note.m_nIsLost = 0;
    note.m_nIsCancel = 0;
    note.m_nIsRead = 0;
    note.m_nWeekDay = MemoRules::WeekDayOf(m_date.date());
    note.m_nAheadTime = MemoRules::kNewAheadTime;
    note.m_nFrequency = MemoRules::kNewFrequency;
    note.m_strUserName = m_main->m_strUserName;
    if (RunNoteDialog(note) != Accepted)
        return;
    LoadMonthNotes();
    RefreshVisibleView();
}

// The date is moved first because OnButtonAdd takes the memo's time from m_date. A text that is no
// date still opens the dialog, at the date the window already had.
void CActiveNoteDlg::AddNoteAt(const QString& dateTimeText)
{
    const QDateTime at = CSysBLL::CString2LongCTime(dateTimeText);
    if (at.isValid())
        m_date = at;
    OnButtonAdd();
}

// Adding and editing both pass through here, so an override replaces the modal dialog for both.
int CActiveNoteDlg::RunNoteDialog(const CAcctiveNoteInfo& note)
{
    CAddActiveNoteDlg dlg(this, m_main);
    dlg.SetNote(note);
    return dlg.exec();
}

// Repeats the kind of load the list was last filled with, so a change made in a day's list does
// not widen it to the month.
void CActiveNoteDlg::ReloadAfterChange()
{
    if (m_dayMode == DayModeDay)
        LoadDayNotes(m_date);
    else
        LoadMonthNotes();
}

// Any action other than edit and delete is taken as the cancel toggle. Each path reloads by itself
// when something was stored, and the list is filled once at the end.
void CActiveNoteDlg::OnNoteAction(int action, int noteId)
{
    CSysBLL sys;
    if (action == CActiveNoteListDlg::ActionEdit) {
        EditNote(noteId);
    } else {
        // Both answer the count of changed rows, -1 when they failed.
        const int changed = action == CActiveNoteListDlg::ActionDelete
                                ? sys.DeleteActiveNote(m_main->m_db, noteId)
                                : sys.UpdateIsCancelActiveNote(m_main->m_db, noteId);
        // A count of 0 also reloads, so a memo that has meanwhile gone disappears from the list.
        if (changed >= 0)
            ReloadAfterChange();
    }
    m_list->ShowNotes(m_date, m_notes);
}

// Reads the memo afresh from the database instead of using the copy in m_notes. If its row is
// gone, or reading fails, no dialog opens.
void CActiveNoteDlg::EditNote(int noteId)
{
    CppSQLite3Query q = CSysBLL().GetActiveNoteByID(m_main->m_db, noteId);
    CAcctiveNoteInfo note;
    try {
        if (q.eof())
            return;
        note = MemoRules::NoteFromRow(q);
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("EditActiveNote::%1").arg(e.errorMessage()), LOG_LEVEL_INFO, true);
        return;
    }
    if (RunNoteDialog(note) == Accepted)
        ReloadAfterChange();
}

// Closes the other picker first, so that at most one is open. A negative current row is raised to
// 0.
void CActiveNoteDlg::OpenPicker(CNameListDlg* list, CSkinBtn* anchor)
{
    for (CNameListDlg* other : {m_yearList, m_monthList}) {
        if (other != list)
            other->HidePopup();
    }
    // Opened on the row now chosen, which the steps may have moved.
    list->SetItems(list->Items(), std::max(0, list->CurrentRow()));
    list->ShowBelow(anchor);
}

// The date is brought in line with the buttons before the selection moves. Loading for the new
// choice is left to OnPickerCommit, which runs when the picker emits NameChosen.
void CActiveNoteDlg::Step(CNameListDlg* list, bool next)
{
    SyncDateFromPickers();
    list->MoveSelection(next, true);
}

void CActiveNoteDlg::StepYear(bool next) { Step(m_yearList, next); }

void CActiveNoteDlg::StepMonth(bool next) { Step(m_monthList, next); }

// Relies on the button texts already showing the new choice, since SyncDateFromPickers reads them.
// Any choice leads back to the whole month, in the view that is open.
void CActiveNoteDlg::OnPickerCommit()
{
    m_yearList->HidePopup();
    m_monthList->HidePopup();
    SyncDateFromPickers();
    LoadMonthNotes();
    m_dayMode = DayModeMonth;
    RefreshVisibleView();
}

// The one way out, for the close button and reject alike. The m_closed flag makes the marking and
// the clean-up run once, however often it is called.
void CActiveNoteDlg::OnButtonClose()
{
    if (m_closed)
        return;
    m_closed = true;
    // The main window's flag lives outside this window and has to be cleared on each way of
    // closing.
    m_main->m_bNoteWndOpen = false;
    if (!m_fromFunctionList) {
        // Marking read is a courtesy; a failure keeps the reminder.
        CSysBLL sys;
        if (m_openMode == ModeOneNote)
            (void)sys.ReadActiveNoteByID(m_main->m_db, m_noteId);
        else if (m_openMode == ModeDueNotes)
            (void)sys.ReadAllActiveNote(m_main->m_db, m_dueTime, m_main->m_strUserName);
    }
    m_yearList->HidePopup();
    m_monthList->HidePopup();
    // Not reject(), which comes back to this method and would stop at m_closed with the window
    // still open.
    QDialog::done(Rejected);
}

// Qt's own handling of a closed dialog ends in reject, so the marking is done on that way too.
void CActiveNoteDlg::reject() { OnButtonClose(); }

void CActiveNoteDlg::resizeEvent(QResizeEvent* event)
{
    CCaptionlessDlg::resizeEvent(event);
    Layout();
}

// Anchors the view buttons and the close button to the right edge and the pickers to the left.
// Both views get the same rectangle, as they take turns; at 770 x 540 it is made from 1, 71, 769
// and 535.
void CActiveNoteDlg::Layout()
{
    const int right = width();
    const int bottom = height();
    m_closeBtn->setGeometry(FromLTRB(right - 39, 0, right, 24));
    m_listBtn->setGeometry(FromLTRB(right - 43, 36, right - 16, 61));
    m_calendarBtn->setGeometry(FromLTRB(right - 71, 36, right - 43, 61));
    m_addBtn->setGeometry(FromLTRB(15, 36, 100, 61));
    m_prevYear->setGeometry(FromLTRB(110, 36, 128, 61));
    m_yearBtn->setGeometry(FromLTRB(128, 36, 204, 61));
    m_nextYear->setGeometry(FromLTRB(204, 36, 222, 61));
    m_prevMonth->setGeometry(FromLTRB(232, 36, 250, 61));
    m_monthBtn->setGeometry(FromLTRB(250, 36, 326, 61));
    m_nextMonth->setGeometry(FromLTRB(326, 36, 344, 61));
    const QRect views = FromLTRB(1, 71, right - 1, bottom - 5);
    m_list->setGeometry(views);
    m_calendar->setGeometry(views);
}

// A key the helper has handled must not reach the base class as well.
void CActiveNoteDlg::keyPressEvent(QKeyEvent* event)
{
    if (DialogKeys::HandleEscapeAndEnter(event, this))
        return;
    CCaptionlessDlg::keyPressEvent(event);
}
