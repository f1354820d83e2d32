// Spread function interface: counts, heights, widths, headers, spans.
#include "SpreadApi.h"

// Sets the grid's row and column counts, sizes, merges, spans and header behaviour. The model
// counts header rows and the row header column along with the data, while callers count data only,
// so counts are converted on the way in and out. Functions for one row resolve it with modelRow
// and skip a negative result; heights and row merges use area. The view holds what the user may do
// with the mouse, such as resizing and sorting.
void SSSetMaxRows(CSpreadGrid* grid, int rows)
{
    // With two header rows, asking for 10 rows gives the model 12. A negative count becomes 0,
    // which keeps the headers.
    if (grid)
        grid->model().setRowCount(grid->headerRowCount() + std::max(0, rows));
}

int SSGetMaxRows(const CSpreadGrid* grid)
{
    return grid ? grid->model().rowCount() - grid->headerRowCount() : 0;
}

int SSEnsureRow(CSpreadGrid* grid, int row)
{
    const int rows = SSGetMaxRows(grid);
    if (row <= rows)
        return rows;
    // From 100 rows, asking for row 101 gives 150 and asking for row 500 gives 500; from 1 row,
    // row 2 gives 2, as half of 1 rounds down to 0. The grid may end up with more rows than were
    // filled, so the caller sets the final count with SSSetMaxRows.
    SSSetMaxRows(grid, std::max(row, rows + rows / 2));
    return SSGetMaxRows(grid);
}

void SSSetMaxCols(CSpreadGrid* grid, int cols)
{
    if (!grid)
        return;
    GridModel& m = grid->model();
    const int before = m.columnCount();
    // The extra 1 is the row header, column 0.
    m.setColumnCount(1 + std::max(0, cols));
    // Only added columns get the width of 64. Going from 3 to 5 data columns sets columns 4 and 5;
    // when shrinking, the loop does not run.
    for (int c = before; c < m.columnCount(); ++c)
        m.setColumnWidth(c, 64);
}

int SSGetMaxCols(const CSpreadGrid* grid)
{
    return grid ? grid->model().columnCount() - 1 : 0;
}

void SSInsRow(CSpreadGrid* grid, int row)
{
    if (!grid || row < 1)
        return;
    const int r = grid->modelRow(row);
    // A row that modelRow cannot place is added after the last one instead of being refused,
    // unlike in SSDelRow.
    grid->model().insertRowsAt(r >= 0 ? r : grid->model().rowCount(), 1);
}

void SSDelRow(CSpreadGrid* grid, int row)
{
    if (!grid || row < 1)
        return;
    const int r = grid->modelRow(row);
    if (r >= 0)
        grid->model().removeRowsAt(r, 1);
}

void SSSetRowHeightInPixels(CSpreadGrid* grid, int row, int px)
{
    if (!grid)
        return;
    GridModel& m = grid->model();
    // All rows are handled by changing the default height, not row by row.
    if (row == SpreadArg::kAll) {
        m.setDefaultRowHeight(px);
        return;
    }
    const GridArea a = grid->area(0, row);
    // Model row 0 is skipped while the header is hidden, so its height is not changed then.
    for (int r = a.row1; r <= a.row2; ++r)
        if (r >= 0 && (r > 0 || grid->headerShown()))
            m.setRowHeight(r, px);
}

int SSGetRowHeightInPixels(const CSpreadGrid* grid, int row)
{
    if (!grid)
        return 0;
    if (row == SpreadArg::kAll)
        return grid->model().defaultRowHeight();
    const int r = grid->modelRow(row);
    return r >= 0 ? grid->model().rowHeight(r) : 0;
}

void SSSetColWidthInPixels(CSpreadGrid* grid, int col, int px)
{
    if (!grid)
        return;
    GridModel& m = grid->model();
    // All columns means the data columns: the row header keeps its width unless column 0 is named.
    const int first = col == SpreadArg::kAll ? 1 : col;
    const int last = col == SpreadArg::kAll ? m.columnCount() - 1 : col;
    for (int c = first; c <= last; ++c)
        m.setColumnWidth(c, px);
}

int SSGetColWidthInPixels(const CSpreadGrid* grid, int col)
{
    return grid ? grid->model().columnWidth(col) : 0;
}

void SSSetColHeaderRows(CSpreadGrid* grid, int rows)
{
    if (grid)
        grid->setHeaderRows(rows);
}

void SSSetUserResize(CSpreadGrid* grid, int flags)
{
    if (!grid)
        return;
    // Both settings are replaced on each call: kUserResizeCol alone also turns row resizing off,
    // and 3 allows both.
    grid->view().setUserResizeColumns((flags & kUserResizeCol) != 0);
    grid->view().setUserResizeRows((flags & kUserResizeRow) != 0);
}

void SSSetRowMerge(CSpreadGrid* grid, int row, int mode)
{
    if (!grid)
        return;
    const GridArea a = grid->area(0, row);
    // All rows here starts at model row 0, so the header rows take the merge mode too.
    const int first = a.allRows ? 0 : a.row1;
    const int last = a.allRows ? grid->model().rowCount() - 1 : a.row2;
    for (int r = std::max(0, first); r <= last; ++r)
        grid->model().setRowMerge(r, mode);
}

void SSSetColMerge(CSpreadGrid* grid, int col, int mode)
{
    if (!grid)
        return;
    // Unlike for widths, all columns includes the row header, column 0.
    const int first = col == SpreadArg::kAll ? 0 : col;
    const int last = col == SpreadArg::kAll ? grid->model().columnCount() - 1 : col;
    for (int c = first; c <= last; ++c)
        grid->model().setColumnMerge(c, mode);
}

void SSAddCellSpan(CSpreadGrid* grid, int col, int row, int numCols, int numRows)
{
    if (!grid)
        return;
    const int r = grid->modelRow(row);
    // A span is given as row, column, row count, column count, the reverse of this function's
    // argument order within each pair.
    if (r >= 0)
        grid->model().addSpan({r, col, numRows, numCols});
}

void SSRemoveCellSpan(CSpreadGrid* grid, int col, int row)
{
    if (!grid)
        return;
    const int r = grid->modelRow(row);
    if (r >= 0)
        grid->model().removeSpan(r, col);
}

void SSResetCellSpans(CSpreadGrid* grid)
{
    if (grid)
        grid->model().clearSpans();
}

void SSSetUserColAction(CSpreadGrid* grid, int action)
{
    if (!grid)
        return;
    grid->userColAction = action;
    // Any action other than kColActionSort switches sorting by header click off again.
    grid->view().setSortOnHeaderClick(action == SpreadArg::kColActionSort);
}

void SSSetColUserSortIndicator(CSpreadGrid* grid, int col, int indicator)
{
    // The view gets only on or off, so indicators 1 and 2 have the same effect.
    if (grid)
        grid->view().setSortIndicator(col, indicator != 0);
}
