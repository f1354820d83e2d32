#pragma once
#include "CSpreadGrid.h"
#include "SpreadApi.h"

#include <QApplication>
#include <QTest>

// A real mouse click (or double click) on a cell of a Spread grid, sent to
// the pane that shows the cell; false when the cell is not on screen. Header
// only: the test programs of the pages link the grid themselves.
[[nodiscard]] inline bool ClickGridCell(CSpreadGrid* grid, int col, int row, bool twice = false)
{
    QRect cell;
    if (!SSGetCellRect(grid, col, row, &cell))
        return false;
    QWidget* target = grid->childAt(cell.center());
    if (!target)
        return false;
    const QPoint at = target->mapFrom(grid, cell.center());
    if (twice)
        QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, at);
    else
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
    return true;
}
