#pragma once
#include "SkinColor.h"

#include <QString>

class C_Grid;

// One cell of a C_Grid, by row and column (0-based, header rows included).
class C_GridCell {
public:
    C_GridCell(C_Grid* grid, int row, int col)
        : m_grid(grid)
        , m_row(row)
        , m_col(col)
    {
    }

    [[nodiscard]] QString Text() const;
    void SetText(const QString& text) const;
    // The hidden value kept with the cell.
    [[nodiscard]] QString Tag() const;
    void SetTag(const QString& tag) const;
    // The cell's number: 0 for an empty or non-numeric text.
    [[nodiscard]] double DoubleValue() const;
    void SetForeColor(COLORREF color) const;
    void SetBackColor(COLORREF color) const;
    void SetLocked(bool locked) const;
    [[nodiscard]] bool Locked() const;
    // CGridArg::kAlignCenter, kAlignRight; other codes align left.
    void SetAlignment(int code) const;
    // Position and size in the grid's own pixels.
    [[nodiscard]] int Left() const;
    [[nodiscard]] int Top() const;
    [[nodiscard]] int Width() const;
    [[nodiscard]] int Height() const;
    // Makes it the current cell.
    void SetFocus() const;

private:
    C_Grid* m_grid;
    int m_row;
    int m_col;
};
