#pragma once
#include "CBillListDlg.h"

class C_Grid;

// The list of the saved sale or purchase bills of the clothing trade. Its
// conditions, print and export are the ordinary list's; its queries and
// deletes go through the clothing library, so a colour, style or size name
// finds the bills with such a line and a delete gives the variant stock
// back. The list is one C_Grid whose last row holds the totals; the bill's
// identifier is the hidden value of the two link cells of its row.
class CClthBillListDlg : public CBillListDlg {
    Q_OBJECT
public:
    enum ClthColumn {
        kCColRowNo = 0,
        kCColDate = 1,
        kCColCode = 2,
        kCColPartner = 3,
        kCColAmount = 4,
        kCColDiscount = 5,
        kCColPaid = 6,
        kCColRemark = 7,
        kCColDelete = 8,
        kCColEdit = 9,
        kCColCount = 10,
    };
    static constexpr int kIdClthGrid = 2399;
    static constexpr int kInitialRows = 15;
    static constexpr int kGridBottomMargin = 50;

    // kind: "销售" or "进货".
    CClthBillListDlg(CQVMainServices& main, const QString& kind, QWidget* parent = nullptr);

    void FillBillList() override;
    void OnButtonQuery() override;
    void DeleteRow(int row) override;
    // A link cell clicked: never edited; 删除 deletes, 修改 opens the bill.
    void OnGridCellEdit(int row, int col, QString* text, bool* cancel);
    // A double click on a body row opens its bill.
    void OnGridDblClick();

    [[nodiscard]] C_Grid* ClthGrid() const { return m_cgrid; }
    [[nodiscard]] int TotalsRow() const;

protected:
    void LayoutGrid(int W, int H) override;
    void SetColumnWidths() override;
    void ShowCellTip(int col, int row, const QString& text) override;
    [[nodiscard]] QString RowBillId(int row) const override;
    bool PartnerKeys() const override { return false; }

private:
    void SetupGrid();
    void NumberRows();
    // Grows the body rows before the totals row to at least `rows`.
    void EnsureBodyRows(int rows);
    // Opens the bill of the row, silently refused without the edit right.
    void OpenBill(int row);

    C_Grid* m_cgrid = nullptr;
};
