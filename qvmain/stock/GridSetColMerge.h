#pragma once

class CSpreadGrid;

// The merge mode of one grid column (SpreadArg::kMergeNone, kMergeAlways or
// kMergeRestricted): equal neighbouring cells of the column show as one.
void GridSetColMerge(CSpreadGrid* grid, int column, int mode);
