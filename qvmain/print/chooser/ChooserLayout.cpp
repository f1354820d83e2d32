/*
 * Computes the grids' heights, items per row and scroll range from plain numbers, without touching
 * a widget.
 */
#include "ChooserLayout.h"

#include <algorithm>

int ChooserLayout::GridHeight(int count, int itemsPerRow)
{
    if (count <= 0)
        return 0;
    const int perRow = std::max(1, itemsPerRow);
    // Rounds up: 7 items at 3 per row make (7 + 2) / 3 = 3 rows.
    const int rows = (count + perRow - 1) / perRow;
    return rows * kRowHeight + kGridExtra;
}

ChooserLayout ChooserLayout::Compute(int clientWidth, int clientHeight, int count1, int count2)
{
    ChooserLayout layout;
    // The first tile uses kFirstTileRight, each further one a pitch; max covers widths too small
    // for one.
    layout.itemsPerRow = std::max(1, (clientWidth - kFirstTileRight) / FunIconGrid::kPitch + 1);
    layout.grid1Height = GridHeight(count1, layout.itemsPerRow);
    layout.grid2Height = GridHeight(count2, layout.itemsPerRow);
    // Content of 600 in a height of 500 scrolls 600 - 500 + 25 = 125.
    const int content = layout.grid1Height + layout.grid2Height;
    // Nothing to show scrolls nowhere, however low the window.
    layout.range = content == 0 ? 0 : std::max(0, content - clientHeight + kBottomMargin);
    return layout;
}
