/*
 * Connects an edited grid cell with the pop-up list that opens under it. ResumeEditing activates
 * the cell and returns the widget that should anchor the list, CellRect measures the cell, and
 * ShowUnder takes both to place the pop-up. RouteKey then shares the keys between the open list
 * and the grid. Mind the argument order: the CSpreadGrid functions take column then row, the
 * C_Grid ones row then column.
 */
#include "PickGridCell.h"

#include "CAnchoredPopup.h"
#include "CSpreadGrid.h"
#include "C_Grid.h"
#include "SpreadApi.h"
#include "VirtualKey.h"

#include <QLineEdit>
#include <climits>

namespace {

// The open editor takes the focus, else the grid.
QWidget* Focused(GridView& view)
{
    if (QLineEdit* editor = view.lineEditor()) {
        editor->setFocus();
        return editor;
    }
    view.focusGrid();
    return view.parentWidget();
}

}  // namespace

namespace PickGridCell {

QWidget* ResumeEditing(CSpreadGrid* grid, int col, int row)
{
    if (!grid)
        return nullptr;
    SSSetActiveCell(grid, col, row);
    // The caret behind the text: the clamp of the selection start.
    SSSetEditSel(grid, INT_MAX, 0);
    return Focused(grid->view());
}

QWidget* ResumeEditing(C_Grid* grid, int row, int col)
{
    if (!grid)
        return nullptr;
    grid->Cell(row, col).SetFocus();
    grid->SetSelection(INT_MAX, 0);
    return Focused(grid->view());
}

QRect CellRect(const CSpreadGrid* grid, int col, int row)
{
    QRect rect;
    SSGetCellRect(grid, col, row, &rect);
    return rect;
}

QRect CellRect(C_Grid* grid, int row, int col)
{
    if (!grid)
        return {};
    const C_GridCell cell = grid->Cell(row, col);
    return QRect(cell.Left(), cell.Top(), cell.Width(), cell.Height());
}

void ShowUnder(CAnchoredPopup* popup, QWidget* grid, QWidget* anchor, const QRect& cellInGrid, const QSize& size)
{
    if (!popup || !grid)
        return;
    // mapFrom needs the grid to be an ancestor of the anchor, so an anchor from elsewhere is
    // replaced by the grid itself.
    if (!anchor || (anchor != grid && !grid->isAncestorOf(anchor)))
        anchor = grid;
    // A cell at x 120 under an editor that also starts at x 120 gets x 0 here.
    const QRect inAnchor(anchor->mapFrom(grid, cellInGrid.topLeft()), cellInGrid.size());
    popup->ShowBelowRect(anchor, inAnchor, size);
}

bool RouteKey(int vk, CAnchoredPopup* list, const std::function<void()>& enter,
              const std::function<void(int step)>& moveRow)
{
    switch (vk) {
    case VirtualKey::kEscape:
        return true;
    case VirtualKey::kReturn:
        if (enter)
            enter();
        return true;
    case VirtualKey::kUp:
    case VirtualKey::kDown:
        // While the list is open under the cell, it has the arrows.
        if (list && list->isVisible())
            list->MoveSelection(vk == VirtualKey::kUp ? -1 : 1);
        else if (moveRow)
            moveRow(vk == VirtualKey::kDown ? 1 : -1);
        return true;
    default:
        return false;
    }
}

}  // namespace PickGridCell
