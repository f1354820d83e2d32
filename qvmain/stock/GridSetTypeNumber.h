#pragma once
#include <SpreadApi.h>

// A number cell type (style, decimals, bounds, thousands separator) for a
// Spread grid, in the one form the stock-flow list, the quick entry and the
// online-store pages share.
void GridSetTypeNumber(CSpreadGrid* grid, SpreadCellType* type, int style, int decimals, double min, double max,
                       bool showSeparator);
