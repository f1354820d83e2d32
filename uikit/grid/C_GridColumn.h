#pragma once
#include <QString>

class C_Grid;

// One column of a C_Grid: width, cell kind and its settings, drop-down list.
class C_GridColumn {
public:
    C_GridColumn(C_Grid* grid, int col)
        : m_grid(grid)
        , m_col(col)
    {
    }

    // 0 hides the column.
    void SetWidth(int px) const;
    [[nodiscard]] int Width() const;
    // CGridArg::kKindText, kKindCheckBox, kKindNumber, kKindLink,
    // kKindPickList, kKindComboList.
    void SetCellType(int kind) const;
    // Decimals of a number column.
    void SetDecimalLength(int decimals) const;
    void SetMaxLength(int length) const;
    void SetAlignment(int code) const;
    // A display format such as "￥##,##0.00" for a number column.
    void SetFormatString(const QString& format) const;
    void ClearComboList() const;
    void AddComboItem(const QString& item) const;
    void SetLocked(bool locked) const;

private:
    C_Grid* m_grid;
    int m_col;
};
