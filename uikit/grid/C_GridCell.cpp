/*
 * Each call is passed to the grid's model or view with the stored row and column, so a handle
 * holds no cell data and two handles for one cell see the same state. The position is not checked
 * here, and the grid must outlive the handle. Rows inserted or removed above do not move it: it
 * then names whatever cell has that number.
 */
#include "C_GridCell.h"

#include "C_Grid.h"

QString C_GridCell::Text() const
{
    return m_grid->model().text(m_row, m_col);
}

void C_GridCell::SetText(const QString& text) const
{
    m_grid->model().setText(m_row, m_col, text);
}

QString C_GridCell::Tag() const
{
    return m_grid->model().tag(m_row, m_col);
}

void C_GridCell::SetTag(const QString& tag) const
{
    m_grid->model().setTag(m_row, m_col, tag);
}

double C_GridCell::DoubleValue() const
{
    return m_grid->model().value(m_row, m_col);
}

void C_GridCell::SetForeColor(COLORREF color) const
{
    m_grid->model().setForeColor(GridArea::cell(m_row, m_col), color);
}

void C_GridCell::SetBackColor(COLORREF color) const
{
    m_grid->model().setBackColor(GridArea::cell(m_row, m_col), color);
}

void C_GridCell::SetLocked(bool locked) const
{
    m_grid->model().setLocked(GridArea::cell(m_row, m_col), locked);
}

bool C_GridCell::Locked() const
{
    return m_grid->model().isLocked(m_row, m_col);
}

void C_GridCell::SetAlignment(int code) const
{
    m_grid->model().setAlignment(GridArea::cell(m_row, m_col), C_Grid::alignFromCode(code));
}

// cellRect counts from the view's corner, so the view's offset in the grid is added: 40 in a view
// placed at 2 gives 42.
int C_GridCell::Left() const
{
    return m_grid->view().cellRect(m_row, m_col).left() + m_grid->view().x();
}

int C_GridCell::Top() const
{
    return m_grid->view().cellRect(m_row, m_col).top() + m_grid->view().y();
}

// Taken from the column alone, so the first cell of a merged block reports its own column's width,
// not the block's.
int C_GridCell::Width() const
{
    return m_grid->model().columnWidth(m_col);
}

int C_GridCell::Height() const
{
    return m_grid->model().rowHeight(m_row);
}

void C_GridCell::SetFocus() const
{
    m_grid->view().setCurrentCell(m_row, m_col);
}
