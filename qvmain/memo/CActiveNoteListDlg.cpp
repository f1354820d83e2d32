/*
 * Shows the memos it is given in a grid under a strip of day buttons and reports what the user
 * wants as signals; it stores nothing itself. ShowNotes is the entry: it takes over the date and
 * the memos, selects the day and fills the grid. A click on a day or on the month button runs
 * through SelectDay, which emits DateSet, and then emits DateChosen, so a receiver knows the new
 * date before it is asked to load. The buttons in the rows and double clicks emit NoteAction with
 * the identifier held in the row's ID column.
 */
#include "CActiveNoteListDlg.h"

#include <CSkinBtn.h>
#include <CSpreadGrid.h>
#include <CSysBLL.h>
#include <DialogKeys.h>
#include <GridHelpers.h>
#include <MemoClock.h>
#include <MemoRules.h>
#include <SkinMsgBox.h>
#include <SkinPictures.h>
#include <SpreadApi.h>
#include <VirtualKey.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace {

constexpr int kMaxDays = 31;
constexpr int kDayWidth = 20;
constexpr int kScrollWidth = 15;
constexpr int kScrollArrowHeight = 18;

const QString kDayStem = QStringLiteral("\\Skin2\\activenote\\btn_");
const QString kTodayStem = QStringLiteral("\\Skin2\\activenote\\btn_today_");

QString Bmp(const QString& stem, const char* state) { return stem + QLatin1String(state) + QStringLiteral(".bmp"); }

void SetStateBitmaps(CSkinBtn* b, const QString& stem)
{
    b->SetBitmaps(Bmp(stem, "normal"), Bmp(stem, "on"), Bmp(stem, "press"), Bmp(stem, "disable"));
}

// The same picture in all four states keeps a selected day looking pressed whatever the mouse
// does.
void SetPressedEverywhere(CSkinBtn* b, const QString& picture) { b->SetBitmaps(picture, picture, picture, picture); }

// The pressed picture also serves as the normal one, while the "on" and disabled states keep their
// own.
void SetMonthPressed(CSkinBtn* b)
{
    const QString stem = QStringLiteral("\\Skin2\\activenote\\btn_allmonth_");
    const QString pressed = Bmp(stem, "press");
    b->SetBitmaps(pressed, Bmp(stem, "on"), pressed, Bmp(stem, "disable"));
    b->update();
}

// Grid widths as shares of the grid; the content column takes the rest.
constexpr double kShares[CActiveNoteListDlg::kColumns + 1] = {0.07, 0.15, -1, 0.08, 0.05, 0.05, 0.05, 0};

// A missing picture leaves the label without a pixmap, which Layout uses to hide it.
QLabel* ScrollPicture(QWidget* parent, const QString& path)
{
    auto* label = new QLabel(parent);
    label->setScaledContents(true);
    const QImage picture = SkinPictures::Picture(path);
    if (!picture.isNull())
        label->setPixmap(QPixmap::fromImage(picture));
    return label;
}

}  // namespace

CActiveNoteListDlg::CActiveNoteListDlg(QWidget* parent)
    : QWidget(parent), m_date(MemoClock::Now())
{
    setAutoFillBackground(false);
    m_monthBtn = new CSkinBtn(QStringLiteral("整月"), this);
    SetMonthPressed(m_monthBtn);
    m_monthBtn->setAutoDefault(false);
    connect(m_monthBtn, &QPushButton::clicked, this, &CActiveNoteListDlg::WholeMonth);
    // All 31 buttons are made once and kept; ShowNotes hides those the month lacks. m_dayButtons
    // and m_looks grow together, so day n is at index n - 1 in both.
    for (int day = 1; day <= kMaxDays; ++day) {
        auto* b = new CSkinBtn(QString::number(day), this);
        SetStateBitmaps(b, kDayStem);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, day] { DayClicked(day); });
        m_dayButtons.append(b);
        m_looks.append(LookNormal);
    }
    m_prevBtn = new CSkinBtn(QStringLiteral("前一天"), this);
    m_nextBtn = new CSkinBtn(QStringLiteral("后一天"), this);
    for (CSkinBtn* b : {m_prevBtn, m_nextBtn}) {
        SetStateBitmaps(b, QStringLiteral("\\Skin2\\btn\\btn_"));
        b->setAutoDefault(false);
    }
    // Held within the month: the previous day of the 1st is the 1st again, and the next day stops
    // at the month's last.
    connect(m_prevBtn, &QPushButton::clicked, this, [this] { DayClicked(std::max(1, m_selectedDay - 1)); });
    connect(m_nextBtn, &QPushButton::clicked, this,
            [this] { DayClicked(std::min(DaysInMonth(), m_selectedDay + 1)); });

    BuildGrid();
    m_scrollUp = ScrollPicture(this, QStringLiteral("\\Skin2\\verbar\\verbar_up.bmp"));
    m_scrollThumb = ScrollPicture(this, QStringLiteral("\\Skin2\\verbar\\verbar.bmp"));
    m_scrollDown = ScrollPicture(this, QStringLiteral("\\Skin2\\verbar\\verbar_down.bmp"));
    resize(700, kGridTop + kShownRows * kRowHeight + kHeaderHeight + 2);
}

CActiveNoteListDlg::~CActiveNoteListDlg() = default;

void CActiveNoteListDlg::BuildGrid()
{
    m_grid = new CSpreadGrid(this);
    // The column numbers begin at 1; column 0 holds the row numbers and has a header too, hence
    // the loop from 0 below.
    SSSetMaxCols(m_grid, kColumns);
    SSSetMaxRows(m_grid, kShownRows);
    InitGrid(m_grid, true, false);
    SSSetRowHeightInPixels(m_grid, SpreadArg::kAll, kRowHeight);
    SSSetRowHeightInPixels(m_grid, SpreadArg::kHeader, kHeaderHeight);
    const QStringList headers = {QStringLiteral("行号"), QStringLiteral("日期"), QStringLiteral("内容"),
                                 QStringLiteral("提醒"), QString(),            QStringLiteral("操作"),
                                 QString(),              QStringLiteral("ID")};
    for (int c = 0; c <= kColumns; ++c)
        SSSetText(m_grid, c, SpreadArg::kHeader, headers[c]);
    // The two pairs of neighbouring columns share a header each; the empty header texts belong to
    // the columns the spans cover.
    SSAddCellSpan(m_grid, ColRemind, SpreadArg::kHeader, 2, 1);
    SSAddCellSpan(m_grid, ColDelete, SpreadArg::kHeader, 2, 1);
    m_grid->view().setRowActions(ColEdit, ColDelete);
    connect(m_grid, &CSpreadGrid::ButtonUp, this, &CActiveNoteListDlg::GridButton);
    connect(m_grid, &CSpreadGrid::DblClick, this, &CActiveNoteListDlg::GridDoubleClick);
    connect(m_grid, &CSpreadGrid::Click, this, [this](int, int) { MarkActiveRow(); });
    // The up and down keys are taken over so that MoveRow can wrap round and recolour the row.
    // Other keys are left unconsumed.
    connect(m_grid, &CSpreadGrid::KeyPreview, this, [this](int vk, Qt::KeyboardModifiers, bool* consumed) {
        if (vk == VirtualKey::kDown || vk == VirtualKey::kUp) {
            MoveRow(vk == VirtualKey::kDown ? 1 : -1);
            *consumed = true;
        }
    });
}

int CActiveNoteListDlg::DaysInMonth() const { return m_date.date().daysInMonth(); }

// Year and month are both compared, so the same month of another year does not count as current.
bool CActiveNoteListDlg::ShowsCurrentMonth() const
{
    const QDate today = MemoClock::Now().date();
    return today.year() == m_date.date().year() && today.month() == m_date.date().month();
}

void CActiveNoteListDlg::ShowNotes(const QDateTime& date, const QList<CAcctiveNoteInfo>& notes)
{
    // The date is copied before SelectDay emits DateSet: the argument may be the receiver's own
    // variable, which its handler writes to while this method still runs.
    m_date = date;
    m_notes = notes;
    SelectDay(date.date().day());
    FillGrid();
    const int days = DaysInMonth();
    // In a month of 30 days the 31st button is hidden.
    for (int day = 1; day <= kMaxDays; ++day)
        m_dayButtons[day - 1]->setVisible(day <= days);
    show();
}

// Changes the remembered look and the pictures together. A day without a button is ignored.
void CActiveNoteListDlg::SetDayLook(int day, DayLook look)
{
    CSkinBtn* b = DayButton(day);
    if (!b)
        return;
    m_looks[day - 1] = look;
    switch (look) {
    case LookNormal:
        SetStateBitmaps(b, kDayStem);
        break;
    case LookSelected:
        SetPressedEverywhere(b, Bmp(kDayStem, "press"));
        break;
    case LookToday:
        SetStateBitmaps(b, kTodayStem);
        break;
    }
    b->update();
}

// Moves the selection to a day of the shown month, keeping the time, and returns the date as text
// for DateChosen. DateSet goes out on every call, also for the day already selected.
QString CActiveNoteListDlg::SelectDay(int day)
{
    ResetMonthButton();
    // After WholeMonth no day is remembered, and day 1 is reset in its place.
    SetDayLook(m_selectedDay > 0 ? m_selectedDay : 1, LookNormal);
    SetDayLook(day, LookSelected);
    m_selectedDay = day;
    const QDate shown = m_date.date();
    // The hour is not padded: the 5th of December 2012 at half past nine gives "2012-12-05 9:30".
    const QString text = QStringLiteral("%1-%2-%3 %4:%5")
                             .arg(shown.year())
                             .arg(shown.month(), 2, 10, QLatin1Char('0'))
                             .arg(day, 2, 10, QLatin1Char('0'))
                             .arg(m_date.time().hour())
                             .arg(m_date.time().minute(), 2, 10, QLatin1Char('0'));
    // Comes after the selected look, so today keeps its own picture even when it is the selected
    // day.
    if (ShowsCurrentMonth())
        SetDayLook(MemoClock::Now().date().day(), LookToday);
    const QDateTime at = CSysBLL::CString2LongCTime(text);
    if (at.isValid())
        m_date = at;
    // Sent even when the text gave no valid date, so receivers have to test it.
    emit DateSet(at);
    return text;
}

void CActiveNoteListDlg::ResetMonthButton() { SetMonthPressed(m_monthBtn); }

// SelectDay has already emitted DateSet when the request for the day's memos goes out.
void CActiveNoteListDlg::DayClicked(int day)
{
    const QString text = SelectDay(day);
    emit DateChosen(text, false);
}

void CActiveNoteListDlg::WholeMonth()
{
    m_selectedDay = 0;
    // Day 0 matches no button, so in any month but the current one every day is reset.
    const int today = ShowsCurrentMonth() ? MemoClock::Now().date().day() : 0;
    for (int day = 1; day <= kMaxDays; ++day) {
        if (day != today)
            SetDayLook(day, LookNormal);
    }
    ResetMonthButton();
    // The text names the first of the month; the true flag tells the receiver to take the whole
    // month from it.
    const QString text = SelectDay(1);
    emit DateChosen(text, true);
}

void CActiveNoteListDlg::FillGrid()
{
    // Drawing is held back until the grid is filled, so half-filled rows are not shown.
    SSSetRedraw(m_grid, false);
    // Rows beyond the new memos must lose their old identifiers, because GridButton and
    // GridDoubleClick take an empty ID cell as a row without a memo.
    SSClearDataRange(m_grid, 1, 1, -1, -1);
    // The grid grows with the records and keeps its rows afterwards.
    const int rows = std::max<int>(SSGetMaxRows(m_grid), m_notes.size());
    // With 15 rows and 20 memos the grid grows to 20; a later fill with 3 keeps 20 rows, 17 of
    // them blank. Added rows need the row height set again.
    if (rows > SSGetMaxRows(m_grid)) {
        SSSetMaxRows(m_grid, rows);
        SSSetRowHeightInPixels(m_grid, SpreadArg::kAll, kRowHeight);
    }
    // Rows of an earlier fill may still hold buttons.
    SpreadCellType text;
    SSSetTypeStaticText(m_grid, &text, SpreadArg::kTextLeft);
    SSSetCellType(m_grid, SpreadArg::kAll, SpreadArg::kAll, &text);
    const SpreadButtonColors flat{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, kButtonText};
    SpreadCellType cancel, restore, del, edit;
    SSSetTypeButton(m_grid, &cancel, 0, QStringLiteral("取消"), flat);
    SSSetTypeButton(m_grid, &restore, 0, QStringLiteral("恢复"), flat);
    SSSetTypeButton(m_grid, &del, 0, QStringLiteral("删除"), flat);
    SSSetTypeButton(m_grid, &edit, 0, QStringLiteral("修改"), flat);
    // Every row gets its number, the blank ones included.
    for (int row = 1; row <= rows; ++row)
        SSSetText(m_grid, 0, row, QString::number(row));
    for (int i = 0; i < m_notes.size(); ++i) {
        const CAcctiveNoteInfo& note = m_notes[i];
        const int row = i + 1;
        SSSetCellType(m_grid, ColDelete, row, &del);
        SSSetCellType(m_grid, ColEdit, row, &edit);
        // Where cancelling is not offered the cell stays plain text. Otherwise the button reads
        // cancel for an active memo and restore for a cancelled one.
        if (MemoRules::OffersCancel(note))
            SSSetCellType(m_grid, ColCancel, row, note.m_nIsCancel == 0 ? &cancel : &restore);
        SSSetText(m_grid, ColRemind, row, MemoRules::ReminderStateText(note));
        SSSetText(m_grid, ColTime, row, note.m_strNoteTime);
        SSSetText(m_grid, ColContent, row, note.m_strContent);
        SSSetText(m_grid, ColId, row, QString::number(note.m_nNoteID));
    }
    SSSetRedraw(m_grid, true);
    MarkActiveRow();
    // Gives the grid the keyboard, so that the up and down keys work at once.
    m_grid->setFocus();
}

// Recolours the whole grid before marking the active row, so the row marked before needs no
// separate reset.
void CActiveNoteListDlg::MarkActiveRow()
{
    SSSetColor(m_grid, SpreadArg::kAll, SpreadArg::kAll, kRowBack, kRowText);
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    if (row < 1) {
        // Before any click the first row is the active one.
        row = std::clamp(m_markedRow, 1, SSGetMaxRows(m_grid));
        // The clamp turns a remembered row of 0 into 1 and one beyond the end into the last, so a
        // valid cell is made active.
        SSSetActiveCell(m_grid, 1, row);
    }
    SSSetColor(m_grid, SpreadArg::kAll, row, kRowMarkBack, kRowText);
    m_markedRow = row;
}

// Wraps at both ends: with 20 rows, down from 20 gives 21 and so row 1, and up from 1 gives 0 and
// so row 20. Blank rows are counted too.
void CActiveNoteListDlg::MoveRow(int step)
{
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    const int rows = SSGetMaxRows(m_grid);
    row += step;
    if (row > rows)
        row = 1;
    else if (row < 1)
        row = rows;
    // Column 0 holds the row numbers, so the active cell is kept in column 1 or beyond.
    SSSetActiveCell(m_grid, std::max(col, 1), row);
    MarkActiveRow();
}

// Makes the clicked row active before acting, so the user sees which memo a question refers to.
// Header clicks and rows without a memo end without a signal.
void CActiveNoteListDlg::GridButton(int col, int row)
{
    if (row < 1)
        return;
    SSSetActiveCell(m_grid, 1, row);
    MarkActiveRow();
    const QString idText = GetGridCellText(m_grid, ColId, row);
    if (idText.isEmpty())
        return;
    // Taken from the cell before any signal, since the receiver may refill the grid while the
    // signal is being handled.
    const int id = idText.toInt();
    switch (col) {
    case ColCancel:
        emit NoteAction(ActionToggleCancel, id);
        break;
    case ColDelete:
        // Deleting is the one action that asks first; the cancel toggle can be undone with the
        // same button.
        if (SkinMsgBox(QString(), QStringLiteral("您确定要删除吗？"), MsgBox::IconQuestion, MsgBox::ButtonsOkCancel) ==
            MsgBox::ResultOk)
            emit NoteAction(ActionDelete, id);
        else
            SSSetActiveCell(m_grid, 1, row);
        break;
    case ColEdit:
        emit NoteAction(ActionEdit, id);
        break;
    default:
        break;
    }
}

// A double click on a memo's row edits it, whichever column is hit, except the row numbers.
void CActiveNoteListDlg::GridDoubleClick(int col, int row)
{
    if (row < 1 || col < 1)
        return;
    const QString idText = GetGridCellText(m_grid, ColId, row);
    if (!idText.isEmpty())
        emit NoteAction(ActionEdit, idText.toInt());
}

void CActiveNoteListDlg::keyPressEvent(QKeyEvent* event)
{
    if (!DialogKeys::HandleEscapeAndEnter(event, this))
        QWidget::keyPressEvent(event);
}

void CActiveNoteListDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Painted here because automatic background filling is switched off in the constructor.
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(178, 178, 178));
    // One pixel above the grid, ending 16 pixels short of the right edge, in line with the
    // next-day button.
    p.drawLine(0, kGridTop - 1, width() - 16, kGridTop - 1);
}

void CActiveNoteListDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

// The day strip has fixed positions from the left: day 1 starts at 56, where the month button
// ends, and day 31 at 56 + 30 * 20 = 656. The step buttons follow the right edge.
void CActiveNoteListDlg::Layout()
{
    const int right = width();
    m_monthBtn->setGeometry(15, 0, 41, 25);
    for (int i = 0; i < m_dayButtons.size(); ++i)
        m_dayButtons[i]->setGeometry(56 + i * kDayWidth, 0, kDayWidth, 25);
    m_nextBtn->setGeometry(right - 76, 35, 60, 25);
    m_prevBtn->setGeometry(right - 146, 35, 60, 25);
    const int gridHeight = kShownRows * kRowHeight + kHeaderHeight;
    const QRect grid(1, kGridTop, right - 2, gridHeight);
    m_grid->setGeometry(grid);
    // The fixed shares add up to 0.45, which leaves 0.55 of the width to the content. The ID
    // column has share 0, yet its text can still be read by row.
    SetGridColWidths(m_grid, grid.width(), kColumns + 1, kShares);
    // QRect's right is the last pixel inside, hence the + 1: at a width of 700 the grid ends at
    // 698 and the bar starts at 684.
    const int x = grid.right() + 1 - kScrollWidth;
    m_scrollUp->setGeometry(x, grid.top(), kScrollWidth, kScrollArrowHeight);
    m_scrollDown->setGeometry(x, grid.bottom() + 1 - kScrollArrowHeight, kScrollWidth, kScrollArrowHeight);
    // Fills all the space between the two arrows, so its size says nothing about the position in
    // the list.
    m_scrollThumb->setGeometry(x, grid.top() + kScrollArrowHeight, kScrollWidth,
                               gridHeight - 2 * kScrollArrowHeight);
    // The pictures only stand for the bar; the grid scrolls itself.
    for (QLabel* l : {m_scrollUp, m_scrollThumb, m_scrollDown})
        l->setVisible(l->pixmap().isNull() == false);
}
