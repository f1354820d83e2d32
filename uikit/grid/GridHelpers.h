#pragma once
#include "SkinColor.h"

#include <QFont>
#include <QString>

class C_Grid;
class GridModel;
class CSpreadGrid;
struct SpreadButtonColors;

// The row look of the list pages: every row in the row text on white, the
// active row on the highlight, and the flat button cells of the row
// actions (删除, 修改) in the button text.
namespace ListRowLook {
inline constexpr COLORREF kText = SkinColor::Rgb(40, 55, 100);
inline constexpr COLORREF kBack = SkinColor::Rgb(255, 255, 255);
inline constexpr COLORREF kActiveBack = SkinColor::Rgb(225, 235, 255);
inline constexpr COLORREF kButtonText = SkinColor::Rgb(51, 80, 111);
inline constexpr int kStaticStyle = 72;
inline constexpr int kButtonStyle = 0x8000;
}  // namespace ListRowLook
// White face, highlight and shadow: the button shows as its caption.
[[nodiscard]] SpreadButtonColors FlatButtonColors(COLORREF text = ListRowLook::kButtonText);

// The shared look and the cell reads of the two grids. Each takes the grid
// first; a null grid does nothing (and reads give the empty text).

// The standard Spread look. rowMode: the active row is shown (most list
// pages); boldTotals: row 1 (the totals row) semibold on the header colour.
// A font, when given, becomes the grid's font.
void InitGrid(CSpreadGrid* grid, bool rowMode, bool boldTotals, const QFont* font = nullptr);
// The standard C_Grid look (header colours, lines, row heights).
void InitGridStyle(C_Grid* grid, bool skin = false);

// Column widths as shares of (width - 16): a share of 0 or more is that
// fraction (0 hides the column), the column with a negative share takes
// what is left. A shown column is never narrower than its header's text
// (HeaderTextWidth): on a narrow page the filler gives that room first.
// Columns from 0 to count - 1.
void SetGridColWidths(CSpreadGrid* grid, int width, int count, const double* shares);
// The same with (width - extra) as the width to share.
void SetGridColWidthsEx(CSpreadGrid* grid, int width, int count, const double* shares, int extra);
// The widths of columns 0 to count - 1 of one grid given to another (the
// totals bar under a list, which has no header of its own).
void CopyGridColWidths(CSpreadGrid* to, const CSpreadGrid* from, int count);
// C_Grid widths: the filler column leaves room for a vertical scroll bar
// when the rows do not fit, and is never narrower than 80 pixels; a shown
// column keeps its header's text whole, as above.
void SetCGridColWidths(C_Grid* grid, int width, int count, const double* shares);
// The width a column needs for the texts of its header rows (a title over
// several columns aside), with the margins a cell keeps; 0 without any.
[[nodiscard]] int HeaderTextWidth(const GridModel& model, const QFont& viewFont, int col);

// Colours of every cell of a row, or of one cell (-1: all columns / rows).
void SetGridHeaderFont(CSpreadGrid* grid, int row, unsigned back, unsigned fore);
void SetGridFont(CSpreadGrid* grid, int col, int row, unsigned back, unsigned fore);

// Cell texts with trailing blanks removed.
[[nodiscard]] QString GetGridCellText(const CSpreadGrid* grid, int col, int row);
[[nodiscard]] QString GetGridCellTag(const CSpreadGrid* grid, int col, int row);
[[nodiscard]] QString GetCGridCellText(C_Grid* grid, int row, int col);
// The name the clothing pages use for GetCGridCellText.
[[nodiscard]] inline QString GridCellText(C_Grid* grid, int row, int col)
{
    return GetCGridCellText(grid, row, col);
}
