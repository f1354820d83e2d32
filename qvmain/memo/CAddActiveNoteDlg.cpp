/*
 * Runs the dialog in which one memo is written or changed, from showing a record to storing it.
 * The constructor builds the controls and fills the choice lists, SetNote copies a record into
 * m_note and shows it, and OnButtonSave reads the controls back into m_note and hands it to the
 * store. Until then the chosen date, time and reminder values live only as texts on the buttons
 * and edits, so the wording shown must stay one that the save can turn back into values. Opening
 * one popup hides the others, and m_opening marks focus changes made by code so that eventFilter
 * ignores them. The dialog ends with Accepted only after the store reported no failure.
 */
#include "CAddActiveNoteDlg.h"

#include "CDatePopupDlg.h"
#include "MemoButtons.h"

#include <CBalloonTip.h>
#include <CIdNameData.h>
#include <CNameListDlg.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSysBLL.h>
#include <DialogKeys.h>
#include <MemoClock.h>
#include <MemoRules.h>
#include <SkinMsgBox.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>

namespace {

// The size the dialog starts with. Layout works from the current width and height, so another size
// moves the controls that hang on the right and bottom edges.
constexpr int kWidth = 420;
constexpr int kHeight = 300;

using MemoButtons::kFourStates;

CSkinBtn* MakeButton(QWidget* parent, const QString& stem, const QStringList& states, const QString& text = {})
{
    return MemoButtons::Make(parent, stem, states, text);
}

// OnButtonSave strips these same suffixes to get the number back, "9时" giving 9, so a change of
// wording here needs the same change there.
QString HourText(int hour) { return QStringLiteral("%1时").arg(hour); }
QString MinuteText(int minute) { return QStringLiteral("%1分").arg(minute); }

// Keeps the order of the choices, so a row of the list is also the index in the MemoRules table;
// the opening rows set in FillLists count on that.
QList<CIdNameData> ChoiceItems(const QList<MemoRules::Choice>& choices)
{
    QList<CIdNameData> items;
    for (const MemoRules::Choice& c : choices)
        items.append(CIdNameData(c.value, c.text));
    return items;
}

}  // namespace

// Without a main window from the caller the global one is used, and since that may be null too,
// later uses of m_main test it. The controls must exist before FillLists fills them and before a
// resize event reaches Layout, which uses their pointers unchecked.
CAddActiveNoteDlg::CAddActiveNoteDlg(QWidget* parent, CQVMainServices* main)
    : CSkinDlg(parent), m_main(main ? main : g_pMainDlg)
{
    // The light ground reaches the bottom edge: the buttons stand on it.
    m_look.backMargins = QMargins(1, 10, 1, 1);
    setWindowTitle(QStringLiteral("钧衡簿－添加备忘录"));
    BuildControls();
    FillLists();
    resize(kWidth, kHeight);
}

CAddActiveNoteDlg::~CAddActiveNoteDlg() = default;

void CAddActiveNoteDlg::BuildControls()
{
    m_timeLabel = new QLabel(QStringLiteral("时间："), this);
    m_contentLabel = new QLabel(QStringLiteral("内容："), this);

    const QStringList twoStates = {QStringLiteral("normal"), QStringLiteral("on")};
    m_dateBtn = MakeButton(this, QStringLiteral("\\Skin2\\activenote\\btn_date_"), twoStates);
    m_hourBtn = MakeButton(this, QStringLiteral("\\Skin2\\activenote\\btn_time_"), twoStates);
    m_minuteBtn = MakeButton(this, QStringLiteral("\\Skin2\\activenote\\btn_time_"), twoStates);
    m_dateBtn->SetMargins(-20, 0);
    m_hourBtn->SetMargins(-15, 0);
    m_minuteBtn->SetMargins(-15, 0);
    for (CSkinBtn* b : {m_dateBtn, m_hourBtn, m_minuteBtn})
        b->SetEdgeWidth(20);

    m_content = new QPlainTextEdit(this);
    // Tab moves on to the next control instead of putting a tab character into the memo.
    m_content->setTabChangesFocus(true);
    m_content->installEventFilter(this);
    // The store holds 1000 characters; longer input is cut where it is typed.
    connect(m_content, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText below emits textChanged again; that second run finds the text within the
        // limit and returns, which ends the recursion.
        const QString text = m_content->toPlainText();
        if (text.size() <= kMaxContentChars)
            return;
        QTextCursor cursor = m_content->textCursor();
        // The caret position is read before the text is replaced, because setPlainText puts the
        // caret at the start. With 1005 characters and the caret at 1005 it is set to 1000, the
        // new end; a caret at 300 stays at 300.
        const int pos = std::min<int>(cursor.position(), kMaxContentChars);
        m_content->setPlainText(text.left(kMaxContentChars));
        cursor = m_content->textCursor();
        cursor.setPosition(pos);
        m_content->setTextCursor(cursor);
    });

    m_remind = new CSkinBtn(QStringLiteral("提醒我"), this);
    m_remind->SetCheckBitmaps(QStringLiteral("\\Skin2\\checkbox1a.bmp"), QStringLiteral("\\Skin2\\checkbox1b.bmp"),
                              QStringLiteral("\\Skin2\\checkbox2a.bmp"), QStringLiteral("\\Skin2\\checkbox2b.bmp"),
                              false);
    m_remind->setAutoDefault(false);
    m_remind->SetAlignLeft(true);

    m_aheadLabel = new QLabel(QStringLiteral("提前"), this);
    m_aheadEdit = new CSkinEdit(this);
    // Read-only, so the user can only pick a value from the list; the save looks this text up
    // among the MemoRules choices. The event filter opens the list as soon as the edit gets the
    // focus.
    m_aheadEdit->setReadOnly(true);
    m_aheadEdit->installEventFilter(this);
    m_aheadDrop = MakeButton(this, QStringLiteral("\\Skin2\\droparrow_"), kFourStates);
    // The arrow never takes the focus itself; OpenList gives it to the edit beside it.
    m_aheadDrop->setFocusPolicy(Qt::NoFocus);
    m_freqLabel = new QLabel(QStringLiteral("频率："), this);
    m_freqEdit = new CSkinEdit(this);
    m_freqEdit->setReadOnly(true);
    m_freqEdit->installEventFilter(this);
    m_freqDrop = MakeButton(this, QStringLiteral("\\Skin2\\droparrow_"), kFourStates);
    m_freqDrop->setFocusPolicy(Qt::NoFocus);

    m_save = MakeButton(this, QStringLiteral("\\Skin2\\dialog\\btn_h_"), kFourStates, QStringLiteral("保存(&S)"));
    m_cancel = MakeButton(this, QStringLiteral("\\Skin2\\dialog\\btn_l_"), kFourStates, QStringLiteral("取消(&C)"));
    m_close = MakeButton(this, QStringLiteral("\\Skin2\\dialog\\btn_close_"), kFourStates);
    m_close->setFocusPolicy(Qt::NoFocus);

    if (m_main) {
        for (QWidget* w : {static_cast<QWidget*>(m_content), static_cast<QWidget*>(m_aheadEdit),
                           static_cast<QWidget*>(m_freqEdit)})
            w->setFont(m_main->PageFont());
    }

    m_hourList = new CNameListDlg(this, m_main);
    m_minuteList = new CNameListDlg(this, m_main);
    m_aheadList = new CNameListDlg(this, m_main);
    m_freqList = new CNameListDlg(this, m_main);
    m_datePopup = new CDatePopupDlg(this);
    m_tip = new CBalloonTip(this);
    m_tip->SetAutoPopDelay(kTipDelayMs);

    connect(m_dateBtn, &QPushButton::clicked, this, &CAddActiveNoteDlg::OpenDatePopup);
    connect(m_hourBtn, &QPushButton::clicked, this, [this] { OpenList(m_hourList, m_hourBtn); });
    connect(m_minuteBtn, &QPushButton::clicked, this, [this] { OpenList(m_minuteList, m_minuteBtn); });
    connect(m_aheadDrop, &QPushButton::clicked, this, [this] { OpenList(m_aheadList, m_aheadEdit); });
    connect(m_freqDrop, &QPushButton::clicked, this, [this] { OpenList(m_freqList, m_freqEdit); });
    connect(m_remind, &QPushButton::clicked, this, &CAddActiveNoteDlg::ToggleRemind);
    connect(m_save, &QPushButton::clicked, this, &CAddActiveNoteDlg::OnButtonSave);
    connect(m_cancel, &QPushButton::clicked, this, [this] { CloseWith(Rejected); });
    connect(m_close, &QPushButton::clicked, this, [this] { CloseWith(Rejected); });
    // A choice in any of the four lists closes every popup, the date popup included.
    for (CNameListDlg* list : {m_hourList, m_minuteList, m_aheadList, m_freqList})
        connect(list, &CNameListDlg::NameChosen, this, &CAddActiveNoteDlg::HidePopups);

    setTabOrder(m_content, m_remind);
    setTabOrder(m_remind, m_save);
    setTabOrder(m_save, m_cancel);
}

void CAddActiveNoteDlg::FillLists()
{
    QList<CIdNameData> hours;
    // Starts at 0 without gaps, so the row number equals the hour; SetNote passes the hour as the
    // row to select.
    for (int h = 0; h < 24; ++h)
        hours.append(CIdNameData(h, HourText(h)));
    m_hourList->SetItems(hours, 0);
    QList<CIdNameData> minutes;
    for (int m = 0; m < 60; m += MemoRules::kMinuteStep)
        minutes.append(CIdNameData(m, MinuteText(m)));
    m_minuteList->SetItems(minutes, 0);
    // The ahead list opens on "五分钟" and the frequency list on its first
    // entry, whatever the record holds.
    m_aheadList->SetItems(ChoiceItems(MemoRules::AheadTimes()), 1);
    m_freqList->SetItems(ChoiceItems(MemoRules::Frequencies()), 0);
}

// Copies the whole record first, so fields without a control, such as the identifier, are still in
// m_note when it is saved. m_opening stays set until the end so that focus events raised meanwhile
// open or close nothing through eventFilter.
void CAddActiveNoteDlg::SetNote(const CAcctiveNoteInfo& note)
{
    m_opening = true;
    m_note = note;
    m_content->setPlainText(note.m_strContent.left(kMaxContentChars));
    // Only the value 1 ticks the box; any other value shows it unticked and is saved as 0.
    m_remind->SetCheck(note.m_nIsActive == 1 ? 1 : 0);
    ShowReminderControls(note.m_nIsActive == 1);

    const QString time = note.m_strNoteTime;
    // The date is the first ten characters and the time the last five. "2013-02-28 09:05" gives
    // the date 2013-02-28, hour 9 and minute 5 before PickerMinute; an hour written " 9" also
    // reads as 9, since toInt skips leading blanks. An empty text gives today, and hour and minute
    // start from 0.
    const QDate date = time.isEmpty() ? MemoClock::Now().date() : CSysBLL::CString2CTime(time.left(10)).date();
    m_dateBtn->setText(CDatePopupDlg::ChosenText(date));
    const int hour = std::clamp(time.right(5).left(2).toInt(), 0, 23);
    const int minute = MemoRules::PickerMinute(std::max(0, time.right(2).toInt()));
    m_hourBtn->setText(HourText(hour));
    m_minuteBtn->setText(MinuteText(minute));
    // Sets the same items again only to move the selected row. The minute is divided by the step
    // because FillLists added one row per step.
    m_hourList->SetItems(m_hourList->Items(), hour);
    m_minuteList->SetItems(m_minuteList->Items(), minute / MemoRules::kMinuteStep);

    m_aheadEdit->SetText(MemoRules::TextOf(MemoRules::AheadTimes(), note.m_nAheadTime));
    m_freqEdit->SetText(MemoRules::TextOf(MemoRules::Frequencies(), note.m_nFrequency));
    HidePopups();
    m_content->setFocus();
    m_opening = false;
}

QList<QWidget*> CAddActiveNoteDlg::ReminderControls() const
{
    return {m_aheadLabel, m_aheadEdit, m_aheadDrop, m_freqLabel, m_freqEdit, m_freqDrop};
}

void CAddActiveNoteDlg::ShowReminderControls(bool show)
{
    for (QWidget* w : ReminderControls())
        w->setVisible(show);
}

// The tick is changed first and then read. Hiding the reminder controls leaves their texts alone,
// so ticking again shows the earlier choice, and a save with the box unticked still stores both
// values.
void CAddActiveNoteDlg::ToggleRemind()
{
    m_datePopup->HidePopup();
    m_remind->ToggleCheck();
    ShowReminderControls(m_remind->GetCheck() == 1);
}

void CAddActiveNoteDlg::OpenDatePopup()
{
    for (CNameListDlg* list : {m_hourList, m_minuteList, m_aheadList, m_freqList})
        list->HidePopup();
    m_datePopup->ShowAt(m_dateBtn);
}

void CAddActiveNoteDlg::OpenList(CNameListDlg* list, QWidget* anchor)
{
    m_datePopup->HidePopup();
    for (CNameListDlg* other : {m_hourList, m_minuteList, m_aheadList, m_freqList}) {
        if (other != list)
            other->HidePopup();
    }
    // The list follows the keys typed in its anchor and closes when the
    // anchor loses the focus, so the anchor takes it first.
    m_opening = true;
    // Focus on one of the read-only edits reaches eventFilter, which would call OpenList again
    // from inside this call; m_opening prevents that.
    anchor->setFocus(Qt::OtherFocusReason);
    m_opening = false;
    list->ShowBelow(anchor);
    // The chosen row is filled in before the list has its size; bring it
    // into view once the list is laid out.
    QTimer::singleShot(0, list, [list] {
        // Column 0 holds the hidden number, which a table will not scroll to.
        QTableView* view = list->List();
        // A negative row means nothing is selected, so there is nothing to scroll to. Using the
        // list as the timer's context drops the call if the list is destroyed first.
        if (view && list->CurrentRow() >= 0)
            view->scrollTo(view->model()->index(list->CurrentRow(), view->model()->columnCount() - 1),
                           QAbstractItemView::PositionAtCenter);
    });
}

void CAddActiveNoteDlg::HidePopups()
{
    for (CNameListDlg* list : {m_hourList, m_minuteList, m_aheadList, m_freqList})
        list->HidePopup();
    m_datePopup->HidePopup();
}

// Takes down the popups and the tip before done ends the dialog, so none of them is left on the
// screen.
void CAddActiveNoteDlg::CloseWith(int result)
{
    HidePopups();
    m_tip->HideTooltip();
    done(result);
}

// Rebuilds the record from the control texts and then stores it. m_note is changed before the
// store answers, so after a failure Note() already holds the new input while the dialog stays open
// for another try.
void CAddActiveNoteDlg::OnButtonSave()
{
    m_datePopup->HidePopup();
    m_note.m_strContent = m_content->toPlainText();
    // Only a text without any character is refused; blanks or line breaks alone count as content.
    if (m_note.m_strContent.isEmpty()) {
        m_tip->ShowHelpTooltip(m_content->mapToGlobal(kTipOffset), QStringLiteral("请填写备忘内容！"));
        m_content->setFocus();
        return;
    }
    QString date = m_dateBtn->text();
    // Turns the button text into the form the date functions are given: "2013年02月28日" becomes
    // "2013-02-28".
    date.replace(QStringLiteral("年"), QStringLiteral("-")).replace(QStringLiteral("月"), QStringLiteral("-"));
    date.remove(QStringLiteral("日"));
    QString hour = m_hourBtn->text();
    QString minute = m_minuteBtn->text();
    m_note.m_strNoteTime =
        MemoRules::NoteTime(date, hour.remove(QStringLiteral("时")).toInt(), minute.remove(QStringLiteral("分")).toInt());
    // A text that matches no choice leaves the record's earlier value in place; the frequency
    // below is treated the same way.
    if (const auto ahead = MemoRules::ValueOf(MemoRules::AheadTimes(), m_aheadEdit->text()))
        m_note.m_nAheadTime = *ahead;
    if (const auto frequency = MemoRules::ValueOf(MemoRules::Frequencies(), m_freqEdit->text()))
        m_note.m_nFrequency = *frequency;
    m_note.m_strUserName = m_main ? m_main->m_strUserName : QString();
    // Derived from the chosen date on each save, so the weekday cannot drift from the memo's date.
    m_note.m_nWeekDay = MemoRules::WeekDayOf(CSysBLL::CString2CTime(date).date());
    m_note.m_nIsActive = m_remind->GetCheck() == 1 ? 1 : 0;
    // Holds the moment of this save, not the time the memo is set for.
    m_note.m_strSpare = CSysBLL::LongCTime2CString(MemoClock::Now());

    QString error;
    // The store reports a failure as -1; on success it gives the changed
    // row count.
    if (!m_main || CSysBLL().SaveActiveNote(m_main->m_db, m_note, error) < 0) {
        SkinMsgBox(error, error, MsgBox::IconInfo, MsgBox::ButtonsOk);
        return;
    }
    CloseWith(Accepted);
}

// Opens the matching list when a reminder edit gets the focus by mouse or keyboard, and closes the
// date popup when the content box does. The event still goes on to the base class, so normal focus
// handling is kept.
bool CAddActiveNoteDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && !m_opening) {
        if (watched == m_content)
            m_datePopup->HidePopup();
        else if (watched == m_aheadEdit)
            OpenList(m_aheadList, m_aheadEdit);
        else if (watched == m_freqEdit)
            OpenList(m_freqList, m_freqEdit);
    }
    return CSkinDlg::eventFilter(watched, event);
}

void CAddActiveNoteDlg::keyPressEvent(QKeyEvent* event)
{
    // The content box takes Enter as a new line before it gets here; the
    // tick box is left to its own click.
    if (!DialogKeys::HandleEscapeAndEnter(event, this, m_remind))
        CSkinDlg::keyPressEvent(event);
}

// Gets the presses that no child control takes, such as those on the bare ground, and lets them
// close the date popup.
void CAddActiveNoteDlg::mousePressEvent(QMouseEvent* event)
{
    m_datePopup->HidePopup();
    CSkinDlg::mousePressEvent(event);
}

void CAddActiveNoteDlg::resizeEvent(QResizeEvent* event)
{
    CSkinDlg::resizeEvent(event);
    Layout();
}

// The time row hangs on the top left corner, the reminder row on the bottom left and the buttons
// on the bottom right; the content box takes up the space between. At 420 by 300 the box spans 52
// to 410 across and 75 to 210 down.
void CAddActiveNoteDlg::Layout()
{
    const int right = width();
    const int bottom = height();
    m_close->setGeometry(FromLTRB(right - 39, 0, right, 24));
    m_timeLabel->setGeometry(FromLTRB(10, 40, 47, 65));
    m_dateBtn->setGeometry(FromLTRB(52, 40, 172, 65));
    m_hourBtn->setGeometry(FromLTRB(172, 40, 222, 65));
    m_minuteBtn->setGeometry(FromLTRB(222, 40, 272, 65));
    m_contentLabel->setGeometry(FromLTRB(10, 75, 47, 100));
    m_content->setGeometry(FromLTRB(52, 75, right - 10, bottom - 90));
    m_remind->setGeometry(FromLTRB(20, bottom - 78, 80, bottom - 56));
    // Shared edges of the reminder row, 220 and 245 at the starting height. Its horizontal
    // positions are fixed and end at 378, so the dialog must stay wider than that to show the row
    // whole.
    const int top = bottom - 80;
    const int low = bottom - 55;
    m_aheadLabel->setGeometry(FromLTRB(90, top, 120, low));
    m_aheadEdit->setGeometry(FromLTRB(120, top, 200, low));
    m_aheadDrop->setGeometry(FromLTRB(200, top, 218, low));
    m_freqLabel->setGeometry(FromLTRB(228, top, 265, low));
    m_freqEdit->setGeometry(FromLTRB(270, top, 360, low));
    m_freqDrop->setGeometry(FromLTRB(360, top, 378, low));
    m_cancel->setGeometry(FromLTRB(right - 87, bottom - 35, right - 10, bottom - 10));
    m_save->setGeometry(FromLTRB(right - 174, bottom - 35, right - 97, bottom - 10));
}
