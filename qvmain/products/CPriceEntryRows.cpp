/*
 * Keeps the look and the number of rows of an entry grid that it does not own. The row count
 * follows what fits the panel but stops at the last filled row, and m_row remembers the one row
 * that is coloured and carries the marker. Highlight moves both together; after the cells are
 * cleared, RestoreMarker must put the marker back.
 */
#include "CPriceEntryRows.h"

#include <CSpreadGrid.h>
#include <GridHelpers.h>
#include <SpreadApi.h>

#include <QPainter>

namespace {
const QString kEllipsis = QStringLiteral("…");
}

CPriceEntryRows::CPriceEntryRows(CSpreadGrid* grid, int nameCol, int pickCol, int lastCol)
    : m_grid(grid), m_nameCol(nameCol), m_pickCol(pickCol), m_lastCol(lastCol)
{
}

// Height 500 gives 383 / 23 + 1 = 17 rows; a small screen takes two off, giving 15, with a floor
// of 12. One more is added when the grid already has more rows than that and the result is above
// 13.
int CPriceEntryRows::FitRows(int panelHeight, bool smallScreen) const
{
    int rows = (panelHeight - kBottomRoom - kGridTop - kHeaderHeight) / kRowHeight + 1;
    if (smallScreen)
        rows = std::max(rows - 2, kMinSmallScreenRows);
    if (rows < SSGetMaxRows(m_grid) && rows > kDefaultRows)
        ++rows;
    return rows;
}

int CPriceEntryRows::LastFilledRow() const
{
    for (int row = SSGetMaxRows(m_grid); row >= 1; --row) {
        if (!GetGridCellText(m_grid, m_nameCol, row).isEmpty())
            return row;
    }
    return 0;
}

void CPriceEntryRows::SetRowCount(int rows)
{
    // Rows that hold an entry stay, whatever fits.
    rows = std::max(rows, LastFilledRow());
    const int before = SSGetMaxRows(m_grid);
    if (rows == before)
        return;
    SSSetMaxRows(m_grid, rows);
    SSSetRowHeightInPixels(m_grid, SpreadArg::kAll, kRowHeight);
    for (int row = before + 1; row <= rows; ++row)
        PaintRow(row, row == m_row);
    if (m_row > rows)
        m_row = 1;
}

void CPriceEntryRows::PaintRow(int row, bool selected)
{
    if (row < 1 || row > SSGetMaxRows(m_grid))
        return;
    const COLORREF back = selected ? kSelectedBack : kNormalBack;
    // The name cell and its "…" cell read as one field: lines above and
    // below, none between them.
    SSSetBorder(m_grid, m_nameCol, row, SpreadArg::kBorderBottom, SpreadArg::kBorderStyleSolid, kLineColor);
    SSSetBorder(m_grid, m_pickCol, row, SpreadArg::kBorderBottom | SpreadArg::kBorderTop,
                SpreadArg::kBorderStyleSolid, kLineColor);
    // This line hides the divider by taking the row's back colour, so it must be redrawn whenever
    // the selection changes.
    SSSetBorder(m_grid, m_nameCol, row, SpreadArg::kBorderRight, SpreadArg::kBorderStyleSolid, back);
    SSSetColorRange(m_grid, 1, row, m_lastCol, row, back, kRowText);
}

void CPriceEntryRows::Highlight(int row)
{
    if (row <= 0 || row > SSGetMaxRows(m_grid))
        return;
    if (m_row != row)
        SSSetText(m_grid, m_pickCol, m_row, QString());
    SSSetText(m_grid, m_pickCol, row, kEllipsis);
    // Unselected first, selected second: when both are the same row, the highlight has to be the
    // last paint.
    PaintRow(m_row, false);
    PaintRow(row, true);
    m_row = row;
}

void CPriceEntryRows::RestoreMarker() { SSSetText(m_grid, m_pickCol, m_row, kEllipsis); }

void CPriceEntryRows::PaintTopLine(QPainter& painter, int width)
{
    painter.setPen(SkinColor::ToQColor(kLineColor));
    painter.drawLine(0, kGridTop - 1, width - 16, kGridTop - 1);
}

