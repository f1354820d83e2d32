#pragma once
#include <FunIconGrid.h>

// Where the chooser puts its two icon grids: items per row by the width,
// each grid's height by its rows, and how far the content scrolls.
struct ChooserLayout {
    static constexpr int kRowHeight = FunIconGrid::kRowHeight;
    // The first icon's left edge; its tile (frame and name) ends a margin
    // right of the icon, and each next one a pitch further.
    static constexpr int kIconLeft = 20;
    static constexpr int kFirstTileRight = kIconLeft + FunIconGrid::kIconSize + FunIconGrid::kMargin;
    static constexpr int kGridExtra = 50;   // headline and bottom margin
    static constexpr int kBottomMargin = 25;

    int itemsPerRow = 1;
    int grid1Height = 0;
    int grid2Height = 0;
    int range = 0;  // highest scroll position

    // For a client area and the two lists' item counts. Items per row are
    // as many whole tiles as the width holds, at least 1 (a wide window
    // wraps them to the next row, never cuts one at its edge); an empty
    // list gives a grid of 0 pixels; the range is at least 0.
    [[nodiscard]] static ChooserLayout Compute(int clientWidth, int clientHeight, int count1, int count2);
    [[nodiscard]] static int GridHeight(int count, int itemsPerRow);
};
