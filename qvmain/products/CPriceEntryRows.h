#pragma once
#include <SkinColor.h>

class CSpreadGrid;
class QPainter;
class QWidget;

// The rows of the two special-price entry grids (one product for many
// customers, one customer for many products): the name cell and its "…"
// cell drawn as one field, the highlighted row that carries the "…", the
// rows that fit the panel, and a row count that never drops a filled row.
class CPriceEntryRows {
public:
    static constexpr int kDefaultRows = 13;
    static constexpr int kMinSmallScreenRows = 12;
    static constexpr int kGridTop = 34;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kRowHeight = 23;
    // Room below the grid for the buttons.
    static constexpr int kBottomRoom = 57;
    static constexpr COLORREF kNormalBack = 0xFFFFFF;
    static constexpr COLORREF kSelectedBack = SkinColor::Rgb(225, 235, 255);
    static constexpr COLORREF kRowText = SkinColor::Rgb(40, 55, 100);
    static constexpr COLORREF kLineColor = SkinColor::Rgb(178, 178, 178);

    // nameCol holds what makes a row filled; pickCol, right of it, the "…".
    CPriceEntryRows(CSpreadGrid* grid, int nameCol, int pickCol, int lastCol);

    // Rows that fit a panel of that height, by the small-screen rule.
    [[nodiscard]] int FitRows(int panelHeight, bool smallScreen) const;
    // The last row whose name cell holds text; 0 when none.
    [[nodiscard]] int LastFilledRow() const;
    // Never below the last filled row; new rows get the row look.
    void SetRowCount(int rows);
    // The row look, highlighted or not.
    void PaintRow(int row, bool selected);
    // The row becomes the highlighted one and carries the "…".
    void Highlight(int row);
    // The "…" back on the highlighted row (after the cells were emptied).
    void RestoreMarker();
    [[nodiscard]] int HighlightedRow() const { return m_row; }

    // The grey line along the top of the grid, short of the scroll bar.
    static void PaintTopLine(QPainter& painter, int width);

private:
    CSpreadGrid* m_grid;
    int m_nameCol;
    int m_pickCol;
    int m_lastCol;
    int m_row = 1;
};
