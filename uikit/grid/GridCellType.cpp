/*
 * Works out a cell type's horizontal alignment and word wrap: style bits win, tested centre,
 * right, then left, and the kind decides when none is set.
 */
#include "GridCellType.h"

#include "GridNotify.h"

Qt::Alignment GridCellType::alignment() const
{
    if (style & SpreadArg::kTextCenter)
        return Qt::AlignHCenter;
    if (style & SpreadArg::kTextRight)
        return Qt::AlignRight;
    if (style & SpreadArg::kTextLeft)
        return Qt::AlignLeft;
    if (isNumeric())
        return Qt::AlignRight;
    if (kind == CellKind::CheckBox || kind == CellKind::Button)
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

bool GridCellType::wordWrap() const
{
    return (style & SpreadArg::kTextWordWrap) != 0;
}
