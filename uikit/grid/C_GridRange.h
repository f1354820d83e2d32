#pragma once
#include "SkinColor.h"

class C_Grid;

// A block of C_Grid cells, both corners included.
class C_GridRange {
public:
    C_GridRange(C_Grid* grid, int row1, int col1, int row2, int col2)
        : m_grid(grid)
        , m_row1(row1)
        , m_col1(col1)
        , m_row2(row2)
        , m_col2(col2)
    {
    }

    // Shows the block as one cell with the text of its top-left cell.
    void Merge() const;
    void SetBackColor(COLORREF color) const;
    void SetForeColor(COLORREF color) const;
    void SetLocked(bool locked) const;
    void SetAlignment(int code) const;
    void ClearText() const;

private:
    C_Grid* m_grid;
    int m_row1;
    int m_col1;
    int m_row2;
    int m_col2;
};
