#pragma once
#include "GridCellType.h"

#include <QString>

class CSpreadGrid;

// The columns of a dictionary list (colours, sizes); 2, 3 and 7 are hidden.
// Pages that show one derive from it to name its columns as their own.
struct DictListColumns {
    static constexpr int kColName = 1;
    static constexpr int kColSearchCode = 2;
    static constexpr int kColID = 3;
    static constexpr int kColStop = 4;
    static constexpr int kColDelete = 5;
    static constexpr int kColEdit = 6;
    static constexpr int kColIsDisable = 7;
    static constexpr int kCols = 7;
    static constexpr int kRowHeight = 23;
    static constexpr int kHeaderHeight = 26;
};

// The list grid of a dictionary page: a name per row with its hidden search
// code, identifier and stop mark, and the 停用/启用, 删除 and 修改 button
// cells under one "操作" header. Owns the cell types the rows point at, so
// it lives as long as the page's grid.
class DictListGrid : public DictListColumns {
public:
    DictListGrid() = default;
    DictListGrid(const DictListGrid&) = delete;
    DictListGrid& operator=(const DictListGrid&) = delete;

    // Sets up the grid (hidden until the page shows it) with rows rows, the
    // name column's and the search code column's captions.
    void Setup(CSpreadGrid* grid, int rows, const QString& nameHeader, const QString& searchHeader);
    // Empties every row and makes its button cells plain.
    void Clear();
    // One stored name in row (the grid grows to hold it); isDisable 1 offers 启用.
    void SetRow(int row, const QString& name, const QString& searchCode, const QString& id, int isDisable);
    // Colours the active row as selected after resetting the previous one (0:
    // every row), keeps the active cell out of the button cells and returns
    // the row now highlighted (at least 1).
    int Highlight(int previousRow);
    // The widths of the columns for the grid's present width.
    void FitColumns();

private:
    CSpreadGrid* m_grid = nullptr;
    GridCellType m_typePlain;  // an empty row's button cells
    GridCellType m_typeStop;
    GridCellType m_typeStart;
    GridCellType m_typeDelete;
    GridCellType m_typeEdit;
};
