// The quick entry's keyboard: Enter walking through a line, the arrows
// that move the active cell, and the typing in a cell that opens the
// product list or works out the line.
#include "CQuickBillGrid.h"

#include <CBalloonTip.h>
#include <CProductMultiSelDlg.h>
#include <CQVMainServices.h>
#include <CSpreadGrid.h>
#include <SpreadApi.h>
#include <VirtualKey.h>

#include <QApplication>

// Turns keys pressed in the line grid into moves and calculations. OnGridKeyPreview passes Enter
// and the arrows to OnGridNavKey and leaves *consumed untouched for other keys; OnGridKey reacts
// to the text of the active cell. Enter goes through OnEnter, which may commit the product list or
// look a product up before it moves on. MoveTo carries out these moves, and StartSelect's timer
// then selects the text of the new cell. m_searchKey remembers the last search, so an unchanged
// name does not reopen the list.
void CQuickBillGrid::OnGridKeyPreview(int vk, bool* consumed)
{
    switch (VirtualKey::ToQt(vk)) {
    case Qt::Key_Return:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        *consumed = OnGridNavKey(vk);
        return;
    default:
        return;
    }
}

void CQuickBillGrid::OnGridKey(int vk)
{
    const Qt::Key pressed = VirtualKey::ToQt(vk);
    // Left and Right change no text, so they must not start a search or recalculate the line.
    if (pressed == Qt::Key_Left || pressed == Qt::Key_Right)
        return;
    int col = 0;
    int line = 0;
    ActiveCell(&col, &line);
    if (line <= 0)
        return;
    if (col == kColName) {
        // While the list is open OnGridNavKey swallows the arrows without moving the cell, and
        // here Up and Down step through the list instead.
        if ((pressed == Qt::Key_Up || pressed == Qt::Key_Down) && m_productList && m_productList->isVisible()) {
            (void)m_productList->MoveSelection(pressed == Qt::Key_Down ? 1 : -1);
            return;
        }
        const QString name = Cell(kColName, line);
        const QString key = SearchKeyOf(name, line);
        if (key == m_searchKey)
            return;
        m_searchKey = key;
        ShowProductList(name);
    } else if (col == kColQty || col == kColPrice) {
        // A line that is not named keeps no quantity or price: what was typed is wiped and the
        // totals are left as they were.
        if (!IsNamed(line)) {
            SetCell(kColQty, line, QString());
            SetCell(kColPrice, line, QString());
            return;
        }
        AmountFromQtyPrice(line);
        RecalcTotals();
    } else if (col == kColAmount) {
        if (!IsNamed(line)) {
            SetCell(kColAmount, line, QString());
            return;
        }
        PriceFromAmount(line);
        RecalcTotals();
    }
}

void CQuickBillGrid::StartSelect() { m_selectTimer.start(); }

void CQuickBillGrid::OnSelectTimer()
{
    // The focus may have moved on before the timer fires. isAncestorOf is false for the grid
    // itself and for no focus at all, so the text is selected only when a child of the grid has
    // the focus.
    if (m_grid->isVisible() && m_grid->isAncestorOf(QApplication::focusWidget()))
        SSSetEditSel(m_grid, 0, -1);
}

void CQuickBillGrid::MoveTo(int col, int line)
{
    int oldCol = 0;
    int oldLine = 0;
    ActiveCell(&oldCol, &oldLine);
    if (SSGetEditMode(m_grid))
        SSSetEditMode(m_grid, false);
    // OnLeaveCell runs after edit mode has ended and while the old cell is still the active one; a
    // move to the same cell skips it.
    if (oldCol != col || oldLine != line)
        OnLeaveCell(oldCol, oldLine, col, line);
    SSSetActiveCell(m_grid, col, line);
}

void CQuickBillGrid::OnEnter()
{
    if (m_productList) {
        if (m_tip)
            m_tip->HideTooltip();
        // An open list without a current row does not hold Enter up: the walk through the line
        // goes on below.
        if (m_productList->isVisible() && m_productList->CurrentRow() >= 0) {
            (void)m_productList->CommitSelection();
            return;
        }
    }
    if (SSGetEditMode(m_grid))
        SSSetEditMode(m_grid, false);
    int col = 0;
    int line = 0;
    ActiveCell(&col, &line);
    if (line <= 0)
        return;
    switch (col) {
    case kColCode:
        if (LookupByCode()) {
            if (line == Lines())
                AddGridRow();
            MoveTo(kColCode, line + 1);
            HighlightLine();
        } else {
            MoveTo(kColName, line);
        }
        break;
    case kColName:
        (void)LookupByName(true);
        if (IsNamed(line) && line == Lines())
            AddGridRow();
        // The unit of a stored product comes from its record, so Enter skips that cell; a new
        // product needs its unit typed.
        MoveTo(HasProduct(line) ? kColQty : kColUnit, line);
        break;
    case kColUnit: MoveTo(kColQty, line); break;
    case kColQty: MoveTo(kColPrice, line); break;
    case kColPrice: MoveTo(kColAmount, line); break;
    case kColAmount: MoveTo(kColRemark, line); break;
    default:
        RecalcTotals();
        if (line == Lines())
            AddGridRow();
        MoveTo(FirstColumn(), line + 1);
        HighlightLine();
        break;
    }
    StartSelect();
}

bool CQuickBillGrid::OnGridNavKey(int vk)
{
    const Qt::Key key = VirtualKey::ToQt(vk);
    if (key == Qt::Key_Return) {
        OnEnter();
        return true;
    }
    if (m_productList && m_productList->isVisible())
        return true;
    int col = 0;
    int line = 0;
    ActiveCell(&col, &line);
    if (line <= 0)
        line = 1;
    const int first = FirstColumn();
    switch (key) {
    case Qt::Key_Left: {
        if (line == 1 && col <= first)
            return true;
        int c = std::max(int(kColCode), col - 1);
        int r = line;
        if (c == kColMark)
            c = kColName;
        if (c == kColCode && !m_main.m_bIsProdCode) {
            c = kColRemark;
            r = line - 1;
        }
        if (c == kColUnit && HasProduct(r))
            c = kColName;
        MoveTo(c, r);
        StartSelect();
        return true;
    }
    case Qt::Key_Right: {
        if (col == kColRemark && line == Lines())
            return true;
        if (col == kColRemark) {
            MoveTo(first, line + 1);
        } else {
            int c = col + 1;
            if (c == kColMark)
                c = kColUnit;
            if (c == kColUnit && HasProduct(line))
                c = kColQty;
            MoveTo(std::min(c, int(kColRemark)), line);
        }
        StartSelect();
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        int r = key == Qt::Key_Up ? line - 1 : line + 1;
        if (r < 1)
            r = Lines();
        else if (r > Lines())
            r = 1;
        MoveTo(col, r);
        if (col == kColQty || col == kColPrice)
            StartSelect();
        HighlightLine();
        ShowStockHint(r);
        return true;
    }
    default:
        return false;
    }
}
