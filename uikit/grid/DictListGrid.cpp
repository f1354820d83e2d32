/*
 * Fills and colours a grid of names whose action buttons are cell types rather than widgets. Setup
 * must run first, since it stores the grid and prepares the five types that Clear and SetRow then
 * hand out by pointer. Highlight is called with the row it returned last time, so only that row
 * has to be reset.
 */
#include "DictListGrid.h"

#include "CSpreadGrid.h"
#include "GridHelpers.h"
#include "SpreadApi.h"

#include <algorithm>

namespace {
// A COLORREF has red in its lowest byte: 0x33 is 51, 0x50 is 80 and 0x6F is 111.
constexpr COLORREF kButtonText = 0x6F5033;  // RGB(51, 80, 111)
constexpr COLORREF kRowBack = 0xFFFFFF;
constexpr COLORREF kSelBack = 0xFFEBE1;  // RGB(225, 235, 255)
constexpr COLORREF kRowText = 0x643728;  // RGB(40, 55, 100)
}  // namespace

void DictListGrid::Setup(CSpreadGrid* grid, int rows, const QString& nameHeader, const QString& searchHeader)
{
    m_grid = grid;
    m_grid->hide();
    InitGrid(m_grid, true, false);
    SSSetMaxRows(m_grid, rows);
    SSSetMaxCols(m_grid, kCols);
    // The header height comes after the one for all rows, so it is the value that stays.
    SSSetRowHeightInPixels(m_grid, -1, kRowHeight);
    SSSetRowHeightInPixels(m_grid, 0, kHeaderHeight);
    const QString operate = QStringLiteral("操作");
    const QString headers[] = {QStringLiteral("行号"), nameHeader, searchHeader, QStringLiteral("ID"),
                               operate, operate, operate, QStringLiteral("IsDisable")};
    // Column 0 is included, so headers needs kCols + 1 entries, here 8.
    for (int col = 0; col <= kCols; ++col)
        SSSetText(m_grid, col, 0, headers[col]);
    // Joins header columns 4 to 6 above the three button columns.
    SSAddCellSpan(m_grid, kColStop, 0, 3, 1);
    m_grid->view().setRowActions(kColEdit, kColDelete);
    SpreadButtonColors colors;
    // Face and edges are as white as an unselected row, which leaves just the caption visible.
    colors.face = colors.border = colors.shadow = colors.highlight = 0xFFFFFF;
    colors.text = kButtonText;
    SSSetTypeStaticText(m_grid, &m_typePlain, SpreadArg::kTextLeft);
    SSSetTypeButton(m_grid, &m_typeStop, 0, QStringLiteral("停用"), colors);
    SSSetTypeButton(m_grid, &m_typeStart, 0, QStringLiteral("启用"), colors);
    SSSetTypeButton(m_grid, &m_typeDelete, 0, QStringLiteral("删除"), colors);
    SSSetTypeButton(m_grid, &m_typeEdit, 0, QStringLiteral("修改"), colors);
}

void DictListGrid::Clear()
{
    // Clearing is followed by a new type for columns 4 to 6, so that an emptied row offers no
    // buttons. The number of rows stays.
    SSClearDataRange(m_grid, 1, 1, -1, -1);
    const int rows = SSGetMaxRows(m_grid);
    for (int row = 1; row <= rows; ++row)
        for (int col = kColStop; col <= kColEdit; ++col)
            SSSetCellType(m_grid, col, row, &m_typePlain);
}

void DictListGrid::SetRow(int row, const QString& name, const QString& searchCode, const QString& id, int isDisable)
{
    if (row > SSGetMaxRows(m_grid))
        SSSetMaxRows(m_grid, row);
    SSSetText(m_grid, kColName, row, name);
    SSSetText(m_grid, kColSearchCode, row, searchCode);
    SSSetText(m_grid, kColID, row, id);
    SSSetText(m_grid, kColIsDisable, row, QString::number(isDisable));
    // Exactly 1 gives 启用; 0 and other values give 停用.
    SSSetCellType(m_grid, kColStop, row, isDisable == 1 ? &m_typeStart : &m_typeStop);
    SSSetCellType(m_grid, kColDelete, row, &m_typeDelete);
    SSSetCellType(m_grid, kColEdit, row, &m_typeEdit);
}

// With previousRow 3 and cell (5, 4) active, row 3 is reset, row 4 is coloured, the active cell
// moves to (0, 4) and 4 is returned. Resetting comes first, so the selection colour wins when both
// rows are the same.
int DictListGrid::Highlight(int previousRow)
{
    int col = 0;
    int row = 0;
    SSGetActiveCell(m_grid, &col, &row);
    if (previousRow > 0)
        SSSetColorRange(m_grid, 1, previousRow, kCols, previousRow, kRowBack, kRowText);
    else
        SSSetColorRange(m_grid, 1, 1, kCols, SSGetMaxRows(m_grid), kRowBack, kRowText);
    if (row > 0)
        SSSetColorRange(m_grid, 1, row, kCols, row, kSelBack, kRowText);
    const int highlighted = std::max(1, row);
    // A button cell never stays active.
    SSSetActiveCell(m_grid, 0, highlighted);
    return highlighted;
}

void DictListGrid::FitColumns()
{
    // One share for each column from 0 to 7; the hidden columns 2, 3 and 7 have 0. The result
    // depends on the present width, so call this again after a resize.
    const double shares[] = {0.1, -1, 0, 0, 0.1, 0.1, 0.1, 0};
    SetGridColWidths(m_grid, m_grid->width(), kCols + 1, shares);
}
