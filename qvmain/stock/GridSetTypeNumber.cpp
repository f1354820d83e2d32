#include "GridSetTypeNumber.h"

#include <algorithm>

void GridSetTypeNumber(CSpreadGrid* grid, SpreadCellType* type, int style, int decimals, double min, double max,
                       bool showSeparator)
{
    // The grid keeps the decimals in eight bits.
    const int places = std::clamp(decimals, 0, 255);
    SSSetTypeNumberEx(grid, type, style, places, min, max, u'.', u',', showSeparator);
}
