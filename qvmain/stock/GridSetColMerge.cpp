/*
 * Hands the column and merge mode unchanged to the Spread API.
 */
#include "GridSetColMerge.h"

#include <SpreadApi.h>

void GridSetColMerge(CSpreadGrid* grid, int column, int mode) { SSSetColMerge(grid, column, mode); }
