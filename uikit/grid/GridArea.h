#pragma once

// A block of cells in model coordinates (0-based, both ends included).
// allRows / allCols stand for every data row / data column, so a setting
// made for them also holds for rows added later; the frozen header rows and
// columns are never part of "all".
struct GridArea {
    int row1 = 0;
    int col1 = 0;
    int row2 = 0;
    int col2 = 0;
    bool allRows = false;
    bool allCols = false;

    [[nodiscard]] static GridArea cell(int row, int col) { return {row, col, row, col, false, false}; }
    [[nodiscard]] static GridArea block(int row1, int col1, int row2, int col2)
    {
        return {row1, col1, row2, col2, false, false};
    }
    [[nodiscard]] static GridArea column(int col) { return {0, col, 0, col, true, false}; }
    [[nodiscard]] static GridArea row(int row) { return {row, 0, row, 0, false, true}; }
    [[nodiscard]] static GridArea all() { return {0, 0, 0, 0, true, true}; }
};
