// The keyboard of the clothing bill page: the keys of its controls, the
// grid's Enter walk through a row, the cell actions that open the pickers
// and the resumed editing after a picker or row operation.
#include "CClthBillDlg.h"

#include "BillPageLayout.h"
#include "CBalloonTip.h"
#include "CCompanyPickerDlg.h"
#include "CGrapRadioBox.h"
#include "CMarluneSkinTab.h"
#include "CNumEdit.h"
#include "CProductMultiSelDlg.h"
#include "CSkinBtn.h"
#include "CSkinEdit.h"
#include "CStyleColorSelDlg.h"
#include "C_Grid.h"
#include "PickGridCell.h"
#include "PrintTemplateRequest.h"
#include "VirtualKey.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>

#include <memory>

namespace {

// Accepts null, so callers can ask about a picker that has not been created yet.
bool Shown(const QWidget* w) { return w && w->isVisible(); }

}  // namespace

// Connects everything the keyboard needs. It is meant to run once, since a second call would
// connect the grid's signals twice and handle each key double.
void CClthBillDlg::WatchKeys()
{
    m_resumeEdit.setSingleShot(true);
    m_resumeEdit.setInterval(kResumeEditMs);
    connect(&m_resumeEdit, &QTimer::timeout, this, &CClthBillDlg::ResumeEdit);
    // The grid is not in this list: its keys arrive through KeyPreview, while these controls go
    // through eventFilter.
    QWidget* const watched[] = {m_partner, m_partnerDrop, m_date,    m_remark,  m_due,         m_rate,
                                m_paidButton, m_paid,   m_cashier, m_saveNew, m_print,       m_preview,
                                m_clear,      m_printOnSave, m_history, m_out, m_return};
    for (QWidget* w : watched)
        w->installEventFilter(this);
    connect(m_grid, &C_Grid::KeyPreview, this, &CClthBillDlg::OnGridKeyPreview);
    connect(m_grid, &C_Grid::CellAction, this, &CClthBillDlg::OnGridCellAction);
    connect(m_grid, &C_Grid::DblClick, this, &CClthBillDlg::OnGridDblClick);
    connect(m_grid, &C_Grid::EditStarted, this, &CClthBillDlg::OnGridEditStarted);
    connect(m_grid, &C_Grid::MouseUp, this, &CClthBillDlg::OnGridMouseUp);
}

// The code column has width 0 when product codes are switched off; a row is then entered at the
// name.
int CClthBillDlg::FirstItemColumn() const { return m_grid->Column(kColCode).Width() > 0 ? kColCode : kColName; }

bool CClthBillDlg::event(QEvent* event)
{
    // The pickers and the tip belong to this page's cells, so they must not stay on screen when
    // another tab is shown.
    if (event->type() == CMarluneSkinTab::PageDeactivatedEvent()) {
        HidePickers();
        if (m_tip)
            m_tip->HideTooltip();
        return true;
    }
    return QWidget::event(event);
}

bool CClthBillDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && ForwardWheel(event))
        return true;
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        // A true result keeps the key from the control altogether; false lets the control act on
        // it as usual.
        if (w && OnControlKey(w, static_cast<QKeyEvent*>(event)->key()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool CClthBillDlg::ForwardWheel(QEvent* event)
{
    // The lists never take the focus (they would close): the turn goes to
    // the open one's rows instead.
    QAbstractItemView* view = nullptr;
    // The partner list comes first if both are open. With neither shown the turn is not taken, and
    // the control under the pointer gets it.
    if (Shown(m_partnerPicker))
        view = m_partnerPicker->View();
    else if (Shown(m_productPicker))
        view = m_productPicker->View();
    if (!view)
        return false;
    // The original event still belongs to its sender, so a copy is sent on; sendEvent does not
    // take ownership, and the pointer frees it.
    const std::unique_ptr<QEvent> copy(event->clone());
    QCoreApplication::sendEvent(view->viewport(), copy.get());
    return true;
}

bool CClthBillDlg::OnControlKey(QWidget* control, int key)
{
    // Escape is swallowed, so it does not travel up to a parent widget that might act on it.
    if (key == Qt::Key_Escape)
        return true;
    // From the partner or the date, Tab skips the rest of the head and goes to the grid. Other
    // controls follow the order given in focusNextPrevChild.
    if (key == Qt::Key_Tab && (control == m_partner || control == m_date)) {
        EnterGrid();
        return true;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        if (control == m_partner && Shown(m_partnerPicker)) {
            m_partnerPicker->MoveSelection(key == Qt::Key_Down ? 1 : -1);
            return true;
        }
        // Without an open list the arrows stay with the control, so the date field can still step
        // its value.
        return false;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (control == m_partner) {
        // The partner is named (a pick from the list goes on here too, see
        // ShowPartnerPicker): the typing goes on in the grid.
        EnterGrid();
    } else if (control == m_printOnSave) {
        PreparePrint(PrintTemplateRequest::kModePrint);
    } else if (control == m_partnerDrop || control == m_paidButton || control == m_saveNew || control == m_clear ||
               control == m_history) {
        // The cast is unchecked, so any control added to this condition has to be a CSkinBtn.
        static_cast<CSkinBtn*>(control)->click();
    }
    // Enter on the remaining controls does nothing, but it still counts as handled and goes no
    // further.
    return true;
}

// ---- the grid's keys ---------------------------------------------------------------

void CClthBillDlg::OnGridKeyPreview(int vk, int /*shift*/, bool* consumed)
{
    const int row = m_grid->ActiveRow();
    const int col = m_grid->ActiveCol();
    const Qt::Key key = VirtualKey::ToQt(vk);
    switch (key) {
    // Tab leaves the grid for the remark field and does not walk the cells; Enter does that.
    case Qt::Key_Tab:
        m_remark->setFocus(Qt::TabFocusReason);
        *consumed = true;
        return;
    case Qt::Key_Return:
        GridEnter();
        *consumed = true;
        return;
    case Qt::Key_Escape:
        *consumed = true;
        return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int direction = key == Qt::Key_Down ? 1 : -1;
        // The arrows are taken from the grid just while the list for the active column is open;
        // otherwise they are not consumed and the grid handles them.
        if (row >= kHeaderRows && col == kColName && Shown(m_productPicker)) {
            m_productPicker->MoveSelection(direction);
            *consumed = true;
        } else if (row >= kHeaderRows && (col == kColStyle || col == kColColour) && Shown(m_styleColourPicker)) {
            m_styleColourPicker->MoveSelection(direction);
            *consumed = true;
        }
        return;
    }
    default:
        return;
    }
}

// Moves the active cell in the order the handlers need: typing is committed, the leave handler may
// refuse, then the focus moves and row entry is handled. A refusal leaves the focus where it was,
// with the typing already committed.
void CClthBillDlg::GoToCell(int row, int col)
{
    const int fromRow = m_grid->ActiveRow();
    const int fromCol = m_grid->ActiveCol();
    if (m_grid->view().isEditing())
        m_grid->view().endEdit(true);
    if (row != fromRow || col != fromCol) {
        bool cancel = false;
        OnGridLeaveCell(fromRow, fromCol, row, col, &cancel);
        if (cancel)
            return;
    }
    m_grid->Cell(row, col).SetFocus();
    // Runs after the focus has moved, and can add a row above the totals. Moving within a row does
    // not call it.
    if (row != fromRow)
        OnGridRowEntered(row);
}

void CClthBillDlg::EnterGrid()
{
    if (m_partnerPicker)
        m_partnerPicker->hide();
    int row = kHeaderRows;
    // Stops at the first row without a name, or at the last body row if all are named. With the
    // first two body rows filled, the third is entered.
    while (IsBodyRow(row + 1) && !Cell(row, kColName).isEmpty())
        ++row;
    m_grid->setFocus(Qt::TabFocusReason);
    GoToCell(row, FirstItemColumn());
}

// Takes the open picker's choice if there is one, closes the editor, then walks on to the next
// cell that can be filled in.
void CClthBillDlg::GridEnter()
{
    const int row = m_grid->ActiveRow();
    const int col = m_grid->ActiveCol();
    if (row < kHeaderRows || col < 1)
        return;
    bool taken = false;
    bool chosen = false;
    if (col == kColName && Shown(m_productPicker)) {
        m_productPicker->CommitSelection();
        HidePickers();
        taken = true;
    } else if ((col == kColStyle || col == kColColour) && Shown(m_styleColourPicker)) {
        m_styleColourPicker->ChooseCurrent();
        HidePickers();
        taken = true;
        chosen = true;
    }
    // A taken entry was written into the cell; the editor's typing is stale.
    if (m_grid->view().isEditing())
        m_grid->view().endEdit(!taken);
    const int last = kColCount - 1;
    // ApplyStyleChange comes before the move, and the colour is entered directly without the
    // search below. With an empty style the search decides.
    if (col == kColStyle && !Cell(row, kColStyle).isEmpty()) {
        ApplyStyleChange(row, Cell(row, kColStyle));
        GoToCell(row, kColColour);
    } else if (col == last) {
        if (IsBodyRow(row + 1))
            GoToCell(row + 1, FirstItemColumn());
    } else {
        // Hidden and locked columns are passed over. If none before the last column is free, the
        // walk ends in the last one, and Enter there goes to the next row's first column.
        int next = last;
        for (int c = col + 1; c < last; ++c) {
            if (m_grid->Column(c).Width() >= 1 && !m_grid->Cell(row, c).Locked()) {
                next = c;
                break;
            }
        }
        GoToCell(row, next);
    }
    // A style or colour taken leaves the cell walked to waiting for its first
    // key: an editor resumed there would add what is typed next to its text.
    if (chosen)
        m_resumeEdit.stop();
    else if (taken)
        StartResumeEdit();
}

void CClthBillDlg::ResumeEdit()
{
    // Stopping the timer first means that a direct call does not leave a second run pending.
    m_resumeEdit.stop();
    const int row = m_grid->ActiveRow();
    const int col = m_grid->ActiveCol();
    // The active cell is read when the timer fires, not when it was started, and there may be none
    // by then.
    if (row < 0 || col < 0)
        return;
    m_grid->Refresh();
    PickGridCell::ResumeEditing(m_grid, row, col);
}

// ---- grid events ----------------------------------------------------------------------

void CClthBillDlg::OnGridCellAction(int row, int col)
{
    if (!IsBodyRow(row))
        return;
    switch (col) {
    case kColName:
        ShowProductPicker(QString(), row, kColName);
        break;
    case kColStyle:
        // The first argument picks the list: 0 for styles, 1 for colours. The empty text opens it
        // without anything typed.
        ShowStyleColorPicker(0, QString(), row);
        break;
    case kColColour:
        ShowStyleColorPicker(1, QString(), row);
        break;
    case kColUnit:
        OpenSizeListEditor(row);
        break;
    default:
        break;
    }
}

void CClthBillDlg::OnGridDblClick()
{
    const int row = m_grid->ActiveRow();
    const int col = m_grid->ActiveCol();
    // A row needs both name and style before its sizes can be edited; a double click elsewhere
    // does nothing here.
    if (IsBodyRow(row) && IsSizeColumn(col) && !Cell(row, kColName).isEmpty() && !Cell(row, kColStyle).isEmpty())
        OpenSizeListEditor(row);
}

void CClthBillDlg::OnGridEditStarted()
{
    const int row = m_grid->ActiveRow();
    // Puts the caret behind the text with nothing selected, so typing adds to a name and does not
    // replace it.
    if (IsBodyRow(row) && m_grid->ActiveCol() == kColName)
        m_grid->SetSelection(int(Cell(row, kColName).size()), 0);
}

bool CClthBillDlg::focusNextPrevChild(bool next)
{
    // Returns null when there is nowhere to go, and the focus then stays put. The result is true
    // either way, so Qt does not fall back on its own tab order.
    QWidget* stop = BillPageLayout::NextTabStop(HeadAndFoot(), m_grid, nullptr, QApplication::focusWidget(), next);
    // The grid is entered through EnterGrid so that the first unused row is chosen.
    if (stop == m_grid)
        EnterGrid();
    else if (stop)
        stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void CClthBillDlg::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The page has no input of its own, so focus given to it is passed to the partner field, with
    // the reason kept.
    m_partner->setFocus(event->reason());
}
