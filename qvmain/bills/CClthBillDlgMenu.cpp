// The row menu of the clothing bill page on the right mouse button: copy,
// delete or insert a row, or edit the row's sizes.
#include "CClthBillDlg.h"

#include "CSkinMenu.h"
#include "C_Grid.h"

#include <QCursor>

namespace {

constexpr int kRightButton = 2;
constexpr unsigned kWhite = 0xFFFFFF;

}  // namespace

int CClthBillDlg::RowAtCursor() const { return RowAtScreenY(QCursor::pos().y()); }

// The two header heights come off first, then each visible row's height until nothing is left.
// With headers of 30 and 20, rows of 25 and the pointer 95 below the grid's top, d goes 45, 20,
// -5, so the second visible row is returned. Above the body it gives header row 1, below the last
// visible row the totals row.
int CClthBillDlg::RowAtScreenY(int screenY) const
{
    // Both header rows lie under the one merged header cell.
    int d = screenY - m_grid->mapToGlobal(QPoint(0, 0)).y() - m_grid->GetRowHeight(0) - m_grid->GetRowHeight(1);
    if (d < 1)
        return 1;
    for (int row = m_grid->TopRow(); row <= m_grid->BottomRow(); ++row) {
        d -= m_grid->GetRowHeight(row);
        if (d < 1)
            return row;
    }
    return TotalsRow();
}

void CClthBillDlg::OnGridMouseUp(int button, int /*shift*/, int /*x*/, int /*y*/)
{
    if (button != kRightButton)
        return;
    const int row = RowAtCursor();
    if (!IsBodyRow(row))
        return;
    // Read before the focus moves: a click made while the totals row was active only moves the
    // focus and opens no menu.
    const int before = m_grid->ActiveRow();
    m_grid->Cell(row, FirstItemColumn()).SetFocus();
    MarkActiveRow(row);
    if (before == TotalsRow())
        return;
    CSkinMenu menu(this);
    BuildRowMenu(menu);
    // A result of 0 means no command was chosen, so nothing runs.
    if (const int command = menu.TrackPopupMenu(QCursor::pos()))
        OnRowCommand(command);
}

void CClthBillDlg::BuildRowMenu(CSkinMenu& menu) const
{
    menu.AppendMenu(CSkinMenu::MfOwnerDraw, kCmdCopyRow, QStringLiteral("复制该行"));
    menu.AppendMenu(CSkinMenu::MfOwnerDraw, kCmdDeleteRow, QStringLiteral("删除该行"));
    menu.AppendMenu(CSkinMenu::MfOwnerDraw, kCmdInsertRow, QStringLiteral("插入空行"));
    menu.AppendMenu(CSkinMenu::MfOwnerDraw, kCmdEditSizes, QStringLiteral("尺码编辑"));
}

void CClthBillDlg::OnRowCommand(int command)
{
    // The commands act on the active row, which OnGridMouseUp has just set to the clicked one.
    const int row = m_grid->ActiveRow();
    const int col = m_grid->ActiveCol();
    if (!IsBodyRow(row))
        return;
    // An open editor is closed before rows are inserted or removed under it.
    if (m_grid->view().isEditing())
        m_grid->view().endEdit(true);
    switch (command) {
    case kCmdCopyRow: {
        m_grid->InsertRows(row + 1, 1);
        m_grid->Range(row + 1, 1, row + 1, kColCount - 1).SetBackColor(kWhite);
        // With the flag up OnGridCellChange neither recalculates nor opens a picker for the copied
        // cells.
        m_filling = 1;
        for (int c = 1; c < kColCount; ++c)
            SetCell(row + 1, c, Cell(row, c));
        m_filling = 0;
        // A locked first size cell means the row takes a plain quantity, so there are no size
        // columns to sum.
        if (m_grid->Cell(row, kColFirstSize).Locked()) {
            SumColumn(kColQty);
        } else {
            // The sizes of the row's list, up to its first locked cell.
            for (int c = kColFirstSize; c <= kColLastSize; ++c) {
                SumColumn(c);
                if (m_grid->Cell(row, c).Locked())
                    break;
            }
        }
        SumBillAmount();
        NumberRows();
        UpdateRowLocks(row + 1);
        m_grid->Cell(row + 1, col).SetFocus();
        MarkActiveRow(row + 1);
        SetSizeColumns(row + 1, Cell(row + 1, kColSizeList));
        StartResumeEdit();
        break;
    }
    case kCmdDeleteRow: {
        m_grid->RemoveRow(row);
        // A bill always keeps a row to type into.
        if (TotalsRow() <= kHeaderRows)
            m_grid->InsertRows(TotalsRow(), 1);
        // The deleted row's locks are gone, so the column widths tell here which size columns are
        // in use.
        if (m_grid->Column(kColFirstSize).Width() < 1) {
            SumColumn(kColQty);
        } else {
            for (int c = kColFirstSize; c <= kColLastSize; ++c) {
                SumColumn(c);
                if (m_grid->Column(c).Width() < 1)
                    break;
            }
        }
        SumBillAmount();
        NumberRows();
        // With the totals at row 6, deleting row 5 moves them to 5 and min(5, 4) picks row 4;
        // deleting row 3 stays on 3.
        const int now = std::min(row, TotalsRow() - 1);
        m_grid->Cell(now, col).SetFocus();
        // The marked row went; the one in its place is marked afresh.
        m_activeRow = -1;
        MarkActiveRow(now);
        ShowRowSizeCaptions(now);
        StartResumeEdit();
        ShowStockLine(now);
        break;
    }
    case kCmdInsertRow:
        m_grid->InsertRows(row + 1, 1);
        m_grid->Range(row + 1, 1, row + 1, kColCount - 1).SetBackColor(kWhite);
        NumberRows();
        m_grid->Cell(row + 1, kColName).SetFocus();
        MarkActiveRow(row + 1);
        UpdateRowLocks(row + 1);
        StartResumeEdit();
        break;
    case kCmdEditSizes:
        if (col > 0)
            OpenSizeListEditor(row);
        StartResumeEdit();
        break;
    default:
        break;
    }
}
