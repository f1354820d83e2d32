// The keyboard of the entry page: the keys of its head controls, the grid's
// Enter walk through a row, the arrows that move the active cell, and the
// typing in a cell that opens the product list or works out the line.
#include "CBillDlg.h"

#include "BillPageLayout.h"
#include "CBalloonTip.h"
#include "CCompanyPickerDlg.h"
#include "CProductMultiSelDlg.h"
#include "CQVMainServices.h"
#include "CSkinBtn.h"
#include "CSkinEdit.h"
#include "CSpreadGrid.h"
#include "SpreadApi.h"
#include "VirtualKey.h"

#include <QApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>

// Called after Enter and after arrow moves. The selecting is left to OnSelectTimer, so it works on
// whichever cell is active when that runs, not on the one being left.
void CBillDlg::StartSelectTimer()
{
    m_selectTimer.start();
}

// The focus may have left the grid since the timer was started. isAncestorOf is true for a child
// of the grid, not for the grid itself, so the text is selected just when something inside the
// grid holds the focus. The range 0 to -1 takes in the whole text.
void CBillDlg::OnSelectTimer()
{
    if (m_grid->isVisible() && m_grid->isAncestorOf(QApplication::focusWidget()))
        SSSetEditSel(m_grid, 0, -1);
}

// ---- the grid's keys --------------------------------------------------------------

void CBillDlg::OnGridKeyPreview(int vk, Qt::KeyboardModifiers mods, bool* consumed)
{
    const bool listShown = m_productList && m_productList->isVisible();
    const Qt::Key key = VirtualKey::ToQt(vk);
    switch (key) {
    case Qt::Key_Tab:
        // Ctrl+Tab steps the window's pages.
        if (mods & (Qt::ControlModifier | Qt::AltModifier))
            return;
        // An open cell's Tab: its typing kept, the focus on to the foot
        // (or back to the head).
        *consumed = true;
        if (SSGetEditMode(m_grid))
            SSSetEditMode(m_grid, false);
        MoveFocus(!(mods & Qt::ShiftModifier));
        return;
    case Qt::Key_Return:
        *consumed = true;
        // OnGridEnter moves the active cell first, and the timer then selects the text of the cell
        // it arrived at.
        OnGridEnter();
        StartSelectTimer();
        return;
    case Qt::Key_Escape:
        *consumed = true;
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        *consumed = true;
        // With the product list open the arrow is still consumed, but the active cell stays put.
        // The list's own selection moves when the key is released, in OnGridKeyUp.
        if (!listShown)
            OnGridArrow(key);
        return;
    default:
        return;
    }
}

void CBillDlg::OnGridKeyUp(int vk)
{
    const Qt::Key key = VirtualKey::ToQt(vk);
    // Left and Right change no text, so there is nothing to look up or work out again.
    if (key == Qt::Key_Left || key == Qt::Key_Right)
        return;
    int col = 0;
    int row = 0;
    ActiveCell(&col, &row);
    // In the name column Up and Down return here even when the list is hidden, so walking along
    // the column does not open it.
    if (col == kColName && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        if (m_productList && m_productList->isVisible())
            m_productList->MoveSelection(key == Qt::Key_Down ? 1 : -1);
        return;
    }
    if (row <= 0)
        return;
    if (col == kColName) {
        const QString name = Cell(kColName, row);
        // The key joins the text and the row: "Bolt" in row 3 gives "Bolt_3". Releasing a key that
        // left the name as it was does not show the list again, while the same name in another row
        // does.
        const QString lookup = QStringLiteral("%1_%2").arg(name).arg(row);
        if (lookup == m_lastNameLookup)
            return;
        m_lastNameLookup = lookup;
        ShowProductList(name);
    } else if (col == kColQty || col == kColPrice) {
        OnQtyPriceChanged(col, row, false);
    } else if (col == kColAmount) {
        // The flag is false while the amount is being typed; OnGridEnter passes true when Enter
        // leaves the cell.
        OnAmountChanged(row, false);
    }
}

void CBillDlg::OnGridEnter()
{
    if (m_productList) {
        m_tip->HideTooltip();
        // A row picked in the open list takes the Enter for itself and the walk through the row
        // stops here. Without a current row, Enter goes on as if the list were closed.
        if (m_productList->isVisible() && m_productList->CurrentRow() >= 0) {
            m_productList->CommitSelection();
            return;
        }
    }
    int col = 0;
    int row = 0;
    ActiveCell(&col, &row);
    if (row <= 0)
        return;
    // The open cell is closed before the lookups below read the row's cells.
    if (SSGetEditMode(m_grid))
        SSSetEditMode(m_grid, false);
    const int nextRowOrGrow = row + 1;
    switch (col) {
    case kColCode:
        // Another line of the bill with the same code and no stored product is tried before the
        // catalogue. Either way of filling the row ends on the code of the next row, and the grid
        // grows first if there is none: Enter on row 10 of 10 calls SetRows(11), then goes to row
        // 11.
        if (CopyFromSameCodeRow(row)) {
            if (row == Rows())
                SetRows(Rows() + 1);
            SSSetActiveCell(m_grid, kColCode, nextRowOrGrow);
            return;
        }
        // The cell moves to the name before the lookup. FillRowByCode takes just the row from the
        // active cell, so it still finds its line, and when it fills nothing the cursor is already
        // where a name can be typed.
        SSSetActiveCell(m_grid, kColName, row);
        if (FillRowByCode()) {
            if (row == Rows())
                SetRows(Rows() + 1);
            SSSetActiveCell(m_grid, kColCode, nextRowOrGrow);
            MarkActiveRow();
        }
        return;
    case kColName: {
        // Read before the lookup, because FillRowByName may clear or replace the row's kColId.
        const bool hadProduct = HasProduct(row);
        bool lookedUp = false;
        if (!CopyFromSameNameRow(row)) {
            FillRowByName(true);
            lookedUp = true;
        }
        SetCell(kColLastName, row, Cell(kColName, row));
        SSSetActiveCell(m_grid, hadProduct || HasProduct(row) ? kColQty : kColUnit, row);
        if (lookedUp && !IsBlank(row) && row == Rows())
            SetRows(Rows() + 1);
        return;
    }
    case kColUnit:
        MoveTo(kColQty, row);
        return;
    case kColQty:
        MoveTo(kColPrice, row);
        return;
    case kColPrice:
        MoveTo(kColAmount, row);
        return;
    case kColAmount:
        OnAmountChanged(row, true);
        SSSetActiveCell(m_grid, kColRemark, row);
        return;
    // The end of the walk, reached from the remark: the totals are worked out and the cursor goes
    // to the first entry column of the next row, which is added if this was the last.
    default:
        RecalcTotals();
        if (row == Rows())
            SetRows(Rows() + 1);
        MoveTo(FirstEditColumn(), row + 1);
        MarkActiveRow();
        return;
    }
}

void CBillDlg::OnGridArrow(Qt::Key key)
{
    int col = 0;
    int row = 0;
    ActiveCell(&col, &row);
    if (row <= 0)
        row = 1;
    const int first = FirstEditColumn();
    switch (key) {
    case Qt::Key_Left: {
        if (row == 1 && col <= first)
            return;
        // Plain Left is one column back; the cases below correct it. From the quantity it is the
        // unit, but a row with a product skips the unit and lands on the name. From the first
        // entry column it is the remark of the row above, which is why the product test looks at r
        // and not at row.
        int c = std::max(1, col - 1);
        int r = row;
        if (col == kColBrowse)
            c = kColName;
        else if (col == kColCode || (col == kColName && !m_main.m_bIsProdCode)) {
            c = kColRemark;
            r = row - 1;
        } else if (col == kColQty)
            c = kColUnit;
        if (c == kColUnit && HasProduct(r))
            c = kColName;
        if (c == kColBrowse)
            c = kColName;
        MoveTo(c, r);
        StartSelectTimer();
        return;
    }
    case Qt::Key_Right: {
        // Right stops at the remark of the last row; unlike Enter, it adds no row.
        if (col == kColRemark && row == Rows())
            return;
        if (col == kColRemark) {
            MoveTo(first, row + 1);
        } else {
            // The order of the tests matters, as one feeds the next: kColBrowse becomes the unit,
            // and in a row with a product the unit becomes the quantity.
            int c = col + 1;
            if (c == kColBrowse)
                c = kColUnit;
            if (c == kColUnit && HasProduct(row))
                c = kColQty;
            if (c >= kColLastName && c < kColQty)
                c = kColQty;
            MoveTo(c, row);
        }
        StartSelectTimer();
        return;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Wrapping at the ends.
        int r = key == Qt::Key_Up ? row - 1 : row + 1;
        if (key == Qt::Key_Up && row <= 1)
            r = Rows();
        if (key == Qt::Key_Down && row >= Rows() - 1)
            r = 1;
        MoveTo(col, r);
        if (col == kColQty || col == kColPrice)
            StartSelectTimer();
        MarkActiveRow();
        ShowCurStock(col, r);
        return;
    }
    default:
        return;
    }
}

// ---- the head's keys ---------------------------------------------------------------

bool CBillDlg::OnEditKey(QWidget* edit, int key)
{
    // True makes eventFilter swallow the key, so Escape goes no further.
    if (key == Qt::Key_Escape)
        return true;
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        if (edit == m_partner && m_partnerList && m_partnerList->isVisible()) {
            m_partnerList->MoveSelection(key == Qt::Key_Down ? 1 : -1);
            return true;
        }
        // Left to the control itself, so that the date field can still step its date with Up and
        // Down.
        return false;
    }
    if (key == Qt::Key_Tab && (edit == m_partner || edit == m_date)) {
        EnterGrid();
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (edit == m_partner) {
        // The partner is named (a pick from the list goes on here too, see
        // ShowPartnerList): the typing goes on in the grid.
        EnterGrid();
    } else if (edit == m_partnerDrop) {
        ShowPartnerList(QString());
    } else if (edit == m_paidButton) {
        OnPaidButton();
    } else if (edit == m_saveNew) {
        OnButtonSaveNew();
    } else if (edit == m_clear) {
        OnClear();
    } else if (edit == m_history) {
        OnButtonHistory();
    }
    // Return is swallowed for a control not named above too, without any action.
    return true;
}

void CBillDlg::EnterGrid()
{
    if (m_partnerList)
        m_partnerList->hide();
    // Finds the first blank row: with rows 1 and 2 filled it stops at 3. The last row is not
    // tested, so it is the fallback when all the rows before it are filled.
    int row = 1;
    while (row < Rows() && !IsBlank(row))
        ++row;
    m_grid->setFocus(Qt::TabFocusReason);
    MoveTo(FirstEditColumn(), row);
    MarkActiveRow();
}

bool CBillDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift+Tab goes back round the page's stops like any other.
        const bool backTab = key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier);
        if (w && !backTab && OnEditKey(w, key->key()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CBillDlg::MoveFocus(bool next)
{
    QWidget* stop = BillPageLayout::NextTabStop(HeadAndFoot(), m_grid, m_import, QApplication::focusWidget(), next);
    // The grid is entered through EnterGrid, which also picks the row and cell. With no stop found
    // the focus stays where it is.
    if (stop == m_grid)
        EnterGrid();
    else if (stop)
        stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// Qt calls this for Tab and Shift+Tab. Returning true, even when nothing moved, keeps Qt from
// passing the focus along its own chain.
bool CBillDlg::focusNextPrevChild(bool next)
{
    MoveFocus(next);
    return true;
}

void CBillDlg::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    m_partner->setFocus(event->reason());
}
