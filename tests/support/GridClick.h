#pragma once
#include "CSpreadGrid.h"
#include "C_Grid.h"
#include "C_GridCell.h"
#include "SpreadApi.h"

#include <QApplication>
#include <QTest>

// A real mouse click (or double click) on a cell of a Spread grid, sent to
// the pane that shows the cell; false when the cell is not on screen. Header
// only: the test programs of the pages link the grid themselves.
// A click at a point of the grid, sent to the child widget there.
[[nodiscard]] inline bool ClickGridPoint(QWidget* grid, const QPoint& point, bool twice)
{
    QWidget* target = grid->childAt(point);
    if (!target)
        return false;
    const QPoint at = target->mapFrom(grid, point);
    if (twice)
        QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, at);
    else
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
    return true;
}

[[nodiscard]] inline bool ClickGridCell(CSpreadGrid* grid, int col, int row, bool twice = false)
{
    QRect cell;
    return SSGetCellRect(grid, col, row, &cell) && ClickGridPoint(grid, cell.center(), twice);
}

// The same on a cell of a C_Grid (row and column as the control counts them).
[[nodiscard]] inline bool ClickCGridCell(C_Grid* grid, int row, int col, bool twice = false)
{
    const C_GridCell cell = grid->Cell(row, col);
    return ClickGridPoint(grid, QPoint(cell.Left() + cell.Width() / 2, cell.Top() + cell.Height() / 2), twice);
}
