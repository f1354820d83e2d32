/*
 * Changes column settings by two routes. Kind, decimals, length and format belong to the column's
 * stored cell type and go through EditType; width, alignment, lock and the drop-down list are set
 * in the model directly.
 */
#include "C_GridColumn.h"

#include "C_Grid.h"
#include "GridNotify.h"

namespace {

// The text kind and unknown codes both end as a plain edit cell.
CellKind KindOf(int code)
{
    switch (code) {
    case CGridArg::kKindCheckBox:
        return CellKind::CheckBox;
    case CGridArg::kKindNumber:
        return CellKind::Number;
    case CGridArg::kKindLink:
        return CellKind::Link;
    case CGridArg::kKindPickList:
        return CellKind::PickList;
    case CGridArg::kKindComboList:
        return CellKind::ComboList;
    default:
        return CellKind::Edit;
    }
}

// Changes the column's type and gives it to the column's cells.
template <typename F>
void EditType(C_Grid* grid, int col, F change)
{
    // A column the grid does not have gives null and the change is dropped, so SetCols must come
    // before the column settings. The change runs before this returns, which lets callers capture
    // by reference.
    if (GridCellType* type = grid->columnType(col)) {
        change(*type);
        grid->applyColumnType(col);
    }
}

}  // namespace

void C_GridColumn::SetWidth(int px) const
{
    m_grid->model().setColumnWidth(m_col, px);
}

int C_GridColumn::Width() const
{
    return m_grid->model().columnWidth(m_col);
}

void C_GridColumn::SetCellType(int kind) const
{
    EditType(m_grid, m_col, [kind](GridCellType& t) { t.kind = KindOf(kind); });
}

// Limits the value to 0 to 15: 20 becomes 15 and -1 becomes 0.
void C_GridColumn::SetDecimalLength(int decimals) const
{
    EditType(m_grid, m_col, [decimals](GridCellType& t) { t.decimals = std::clamp(decimals, 0, 15); });
}

void C_GridColumn::SetMaxLength(int length) const
{
    EditType(m_grid, m_col, [length](GridCellType& t) { t.maxLength = std::max(0, length); });
}

void C_GridColumn::SetAlignment(int code) const
{
    m_grid->model().setAlignment(GridArea::column(m_col), C_Grid::alignFromCode(code));
}

void C_GridColumn::SetFormatString(const QString& format) const
{
    EditType(m_grid, m_col, [&format](GridCellType& t) { t.format = format; });
}

void C_GridColumn::ClearComboList() const
{
    m_grid->model().setComboItems(m_col, {});
}

// Reads the list, appends and stores it whole, so items keep the order of the calls and duplicates
// stay. Call ClearComboList first to build a new list.
void C_GridColumn::AddComboItem(const QString& item) const
{
    QStringList items = m_grid->model().comboItems(m_col);
    items.append(item);
    m_grid->model().setComboItems(m_col, items);
}

void C_GridColumn::SetLocked(bool locked) const
{
    m_grid->model().setLocked(GridArea::column(m_col), locked);
}
