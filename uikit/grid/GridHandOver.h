#pragma once
#include "GridTextBlock.h"

class GridModel;

// Hands a block of texts made away from the grid to its model in batches of
// rows, letting the window thread's loop run between them (painting,
// timers; input waits), so that a list of hundreds of thousands of rows
// never holds the window still for long. The caller keeps the grid's
// redraw off meanwhile and refuses a second fill of the page.
namespace GridHandOver {
// How long one batch may hold the loop.
inline constexpr int kBatchMs = 40;
// Rows written between two looks at the clock.
inline constexpr int kRowsPerLook = 512;

// Every row of the block into the model from (row, col) on
// (GridModel::takeTexts).
void TakeTexts(GridModel& model, GridTextBlock& block, int row, int col, int batchMs = kBatchMs);
}  // namespace GridHandOver
