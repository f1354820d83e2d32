/*
 * Translates between two ways of numbering rows: the model counts from 0 with the header rows
 * included, the control counts body rows from 1. Signals of the view that name a cell arrive as
 * model (row, column), pass through spreadRow and leave as (column, row). Addresses from callers
 * go the other way, through modelRow and area. Both directions read the model's frozen row count,
 * so a change by setHeaderRows applies to them at once.
 */
#include "CSpreadGrid.h"

#include "GridNotify.h"

#include <QVBoxLayout>

CSpreadGrid::CSpreadGrid(QWidget* parent)
    : QWidget(parent)
    , m_view(new GridView(&m_model, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFocusProxy(m_view);

    // The control starts as an empty sheet with one header row and one
    // row-header column.
    m_model.setColumnCount(1);
    m_model.setRowCount(1);
    m_model.setFrozenRows(1);
    m_model.setFrozenColumns(1);
    m_model.setAutoRowNumbers(true);
    m_model.setColumnWidth(0, 40);

    GridView* v = m_view;
    connect(v, &GridView::cellDoubleClicked, this,
            [this](int r, int c) { emit DblClick(c, spreadRow(r)); });
    // The listener answers through cancel, so the pointer is handed on as it is. A negative new
    // row also passes spreadRow unchanged.
    connect(v, &GridView::leaveCell, this, [this](int r, int c, int nr, int nc, bool* cancel) {
        emit LeaveCell(c, spreadRow(r), nc, spreadRow(nr), cancel);
    });
    connect(v, &GridView::cellClicked, this, [this](int r, int c) { emit Click(c, spreadRow(r)); });
    connect(v, &GridView::activeCellMoved, this, [this](int r, int c, int, int, bool byMouse) {
        // A click reports itself on release; keys report the move here.
        if (!byMouse)
            emit Click(c, spreadRow(r));
    });
    connect(v, &GridView::rightClicked, this, [this](int r, int c) { emit RightClick(c, spreadRow(r)); });
    connect(v, &GridView::keyPreview, this, &CSpreadGrid::KeyPreview);
    connect(v, &GridView::keyPressed, this, [this](int vk, Qt::KeyboardModifiers) { emit KeyDown(vk); });
    connect(v, &GridView::keyReleased, this, [this](int vk, Qt::KeyboardModifiers, bool editing) {
        if (editing)
            emit KeyUp(vk);
    });
    connect(v, &GridView::scrolled, this, &CSpreadGrid::Scrolled);
    connect(v, &GridView::buttonPressed, this, [this](int r, int c) { emit ButtonDown(c, spreadRow(r)); });
    connect(v, &GridView::buttonReleased, this, [this](int r, int c) { emit ButtonUp(c, spreadRow(r)); });
    connect(v, &GridView::leaveGrid, this, &CSpreadGrid::LeaveGrid);
}

CSpreadGrid::~CSpreadGrid()
{
    // The view goes first: it refers to the model.
    delete m_view;
}

// With 2 header rows and 10 model rows, row 1 gives 2 and row 8 gives 9; row 9 would give 10, past
// the end, and so gives -2.
int CSpreadGrid::modelRow(int row) const
{
    const int h = m_model.frozenRows();
    if (row == SpreadArg::kAll)
        return -1;
    if (row >= 1)
        return row - 1 + h < m_model.rowCount() ? row - 1 + h : -2;
    if (row == 0)
        return 0;
    if (row >= SpreadArg::kHeader && row < SpreadArg::kHeader + h)
        return row - SpreadArg::kHeader;
    return -2;
}

// All header rows fold into 0: with 2 of them, model rows 0 and 1 give 0 and model row 2 gives 1.
// The way back through modelRow therefore finds the first header row only.
int CSpreadGrid::spreadRow(int r) const
{
    if (r < 0)
        return r;
    const int h = m_model.frozenRows();
    return r < h ? 0 : r - h + 1;
}

// The model keeps at least one header row, so 0 hides that row by height instead of removing it.
// Rows come and go at the lower edge of the header: going from 1 to 3 inserts two at index 1, and
// the body moves down.
void CSpreadGrid::setHeaderRows(int rows)
{
    const int shown = std::max(0, rows);
    const int want = std::max(1, shown);
    const int now = m_model.frozenRows();
    if (want > now)
        m_model.insertRowsAt(now, want - now);
    else if (want < now)
        m_model.removeRowsAt(want, now - want);
    m_model.setFrozenRows(want);
    // The height is saved only on the change from shown to hidden. Saving it on a second call with
    // 0 would store 0, and the header could not be shown again.
    if (shown == 0 && m_headerShown) {
        m_headerHeight = m_model.rowHeight(0);
        m_model.setRowHeight(0, 0);
    } else if (shown > 0 && !m_headerShown) {
        m_model.setRowHeight(0, m_headerHeight);
    }
    m_headerShown = shown > 0;
}

GridArea CSpreadGrid::area(int col, int row) const
{
    return area(col, row, col, row);
}

// Columns have the same numbers on both sides and are not checked. For all rows the bounds are 0
// and allRows carries the meaning; a row outside the grid leaves -2 in its bound.
GridArea CSpreadGrid::area(int col, int row, int col2, int row2) const
{
    GridArea a;
    a.allCols = col == SpreadArg::kAll;
    a.allRows = row == SpreadArg::kAll;
    a.col1 = col;
    a.col2 = col2 == SpreadArg::kAll ? m_model.columnCount() - 1 : col2;
    a.row1 = a.allRows ? 0 : modelRow(row);
    a.row2 = a.allRows ? 0 : (row2 == SpreadArg::kAll ? m_model.rowCount() - 1 : modelRow(row2));
    if (!a.allRows && row == SpreadArg::kHeader) {
        // The header, all of its rows.
        a.row1 = 0;
        a.row2 = m_model.frozenRows() - 1;
    }
    return a;
}
