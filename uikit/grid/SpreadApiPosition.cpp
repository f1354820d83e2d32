// Spread function interface: the active cell, what is in view, editing.
#include "SpreadApi.h"

#include <QLineEdit>

// Reports and moves the active cell, tells which cells are in view, maps between cells and pixels,
// and starts or ends editing. The state lives in the grid's view; these functions translate. Rows
// pass through spreadRow on the way out and modelRow on the way in, and points are shifted by the
// view's position inside the grid. Output pointers may be null when the caller does not need that
// part.
void SSGetActiveCell(const CSpreadGrid* grid, int* col, int* row)
{
    if (!grid)
        return;
    const GridView& v = grid->view();
    if (col)
        *col = v.currentColumn();
    if (row)
        *row = grid->spreadRow(v.currentRow());
}

void SSSetActiveCell(CSpreadGrid* grid, int col, int row)
{
    if (!grid)
        return;
    const int r = grid->modelRow(row);
    // Refuses header rows as well as a row that modelRow could not place, since a negative result
    // is below any header count.
    if (r >= grid->headerRowCount())
        grid->view().setCurrentCell(r, col);
}

void SSGetTopLeftCell(const CSpreadGrid* grid, int* col, int* row)
{
    if (!grid)
        return;
    // Columns are reported as all in view, from 1 to the last; only the rows follow scrolling.
    if (col)
        *col = 1;
    if (row)
        *row = grid->spreadRow(grid->view().firstVisibleRow());
}

void SSGetBottomRightCell(const CSpreadGrid* grid, int* col, int* row)
{
    if (!grid)
        return;
    if (col)
        *col = SSGetMaxCols(grid);
    if (row)
        *row = grid->spreadRow(grid->view().lastVisibleRow());
}

bool SSGetCellRect(const CSpreadGrid* grid, int col, int row, QRect* rect)
{
    if (!grid)
        return false;
    const int r = grid->modelRow(row);
    const QRect cell = r >= 0 ? grid->view().cellRect(r, col) : QRect();
    // The view's rectangle becomes one in the grid: with the view at (1, 1), a cell at (40, 24) is
    // reported at (41, 25).
    if (rect)
        *rect = cell.translated(grid->view().pos());
    return cell.isValid();
}

bool SSGetCellFromPixel(const CSpreadGrid* grid, QPoint pos, int* col, int* row)
{
    if (!grid)
        return false;
    const GridView& v = grid->view();
    const GridModel& m = grid->model();
    const QPoint local = pos - v.pos();
    // Tests one model row, column 0 (the row header) included, and writes the outputs only on a
    // hit; a miss leaves them unchanged.
    auto probe = [&](int r) {
        for (int c = 0; c < m.columnCount(); ++c)
            if (v.cellRect(r, c).contains(local)) {
                if (col)
                    *col = c;
                if (row)
                    *row = grid->spreadRow(r);
                return true;
            }
        return false;
    };
    // Frozen rows are tried first, because the visible range below follows scrolling and need not
    // include them.
    for (int r = 0; r < m.frozenRows(); ++r)
        if (probe(r))
            return true;
    // A negative first row ends the loop at once. Searching only the visible range keeps the cost
    // down in a long list.
    for (int r = v.firstVisibleRow(); r >= 0 && r <= v.lastVisibleRow(); ++r)
        if (probe(r))
            return true;
    return false;
}

void SSSetEditSel(CSpreadGrid* grid, int start, int length)
{
    if (grid)
        grid->view().setEditSelection(start, length);
}

void SSSetEditMode(CSpreadGrid* grid, bool editing)
{
    if (!grid)
        return;
    // Ending passes true to keep the typed text.
    if (editing)
        grid->view().startEdit();
    else
        grid->view().endEdit(true);
}

bool SSGetEditMode(const CSpreadGrid* grid)
{
    return grid && grid->view().isEditing();
}
