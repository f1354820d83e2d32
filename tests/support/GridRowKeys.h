#pragma once
#include "CSpreadGrid.h"
#include "FocusKeys.h"
#include "SpreadApi.h"

#include <gtest/gtest.h>

#include <vector>

// The keys of a list whose rows carry buttons (`GridView::setRowActions`),
// pressed as the operator does on the grid that has the focus. Header only:
// the test programs of the pages link the grid themselves.
namespace GridRowKeys {

// Makes the cell current and gives its grid the focus, as a click there
// would without pressing anything.
inline void FocusCell(CSpreadGrid* grid, int col, int row)
{
    SSSetActiveCell(grid, col, row);
    grid->view().focusGrid();
    FocusKeys::Settle();
}

inline void PressAt(CSpreadGrid* grid, int col, int row, Qt::Key key)
{
    FocusCell(grid, col, row);
    FocusKeys::Press(key);
}

// From the cell, each Tab makes the next of stops (the row's buttons and
// boxes, left to right) current in the same row with the focus kept in the
// grid, and one Tab more leaves the grid.
inline void ExpectTabWalk(CSpreadGrid* grid, int col, int row, const std::vector<int>& stops)
{
    FocusCell(grid, col, row);
    for (const int stop : stops) {
        FocusKeys::Press(Qt::Key_Tab);
        int active = 0;
        int activeRow = 0;
        SSGetActiveCell(grid, &active, &activeRow);
        EXPECT_EQ(active, stop);
        EXPECT_EQ(activeRow, row);
        EXPECT_TRUE(grid->view().hasGridFocus());
    }
    FocusKeys::Press(Qt::Key_Tab);
    EXPECT_FALSE(grid->view().hasGridFocus());
}

}  // namespace GridRowKeys
