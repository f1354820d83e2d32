#pragma once
#include "CSpreadGrid.h"
#include "GridHelpers.h"
#include "SpreadApi.h"
#include "VirtualKey.h"

#include <gtest/gtest.h>

#include <functional>

// Up and Down on a report grid whose page steps the marked row round the
// grid: from the active cell in row 1, Up goes to the last row and Down
// from there to row 1, then to row 2, the column kept; each key is taken,
// the page's marked row follows and only that row shows the highlight (read
// in markCol). Header only: the test programs of the pages link the grid
// themselves.
inline void ExpectRowStepsRoundTheGrid(CSpreadGrid* grid, const std::function<int()>& markedRow, int markCol)
{
    int startCol = 0, startRow = 0;
    SSGetActiveCell(grid, &startCol, &startRow);
    ASSERT_EQ(startRow, 1);
    ASSERT_GT(startCol, 0);
    auto press = [grid, startCol](int vk) {
        bool taken = false;
        emit grid->KeyPreview(vk, {}, &taken);
        int col = 0, row = 0;
        SSGetActiveCell(grid, &col, &row);
        EXPECT_TRUE(taken);
        EXPECT_EQ(col, startCol);
        return row;
    };
    const int last = SSGetMaxRows(grid);
    EXPECT_EQ(press(VirtualKey::kUp), last);
    EXPECT_EQ(markedRow(), last);
    EXPECT_EQ(press(VirtualKey::kDown), 1);
    EXPECT_EQ(press(VirtualKey::kDown), 2);
    EXPECT_EQ(markedRow(), 2);
    COLORREF back = 0, fore = 0;
    SSGetColor(grid, markCol, 2, &back, &fore);
    EXPECT_EQ(back, ListRowLook::kActiveBack);
    SSGetColor(grid, markCol, last, &back, &fore);
    EXPECT_EQ(back, ListRowLook::kBack);
}
