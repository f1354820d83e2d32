/*
 * Applies one setting to a whole block through the model. The corners are used as given, not
 * sorted, so the first must be the upper left one.
 */
#include "C_GridRange.h"

#include "C_Grid.h"

// A span takes sizes, not a second corner: rows 2 to 4 of column 1 become {2, 1, 3, 1}.
void C_GridRange::Merge() const
{
    m_grid->model().addSpan({m_row1, m_col1, m_row2 - m_row1 + 1, m_col2 - m_col1 + 1});
}

void C_GridRange::SetBackColor(COLORREF color) const
{
    m_grid->model().setBackColor(GridArea::block(m_row1, m_col1, m_row2, m_col2), color);
}

void C_GridRange::SetForeColor(COLORREF color) const
{
    m_grid->model().setForeColor(GridArea::block(m_row1, m_col1, m_row2, m_col2), color);
}

void C_GridRange::SetLocked(bool locked) const
{
    m_grid->model().setLocked(GridArea::block(m_row1, m_col1, m_row2, m_col2), locked);
}

void C_GridRange::SetAlignment(int code) const
{
    m_grid->model().setAlignment(GridArea::block(m_row1, m_col1, m_row2, m_col2), C_Grid::alignFromCode(code));
}

void C_GridRange::ClearText() const
{
    m_grid->model().clearTexts(GridArea::block(m_row1, m_col1, m_row2, m_col2));
}
