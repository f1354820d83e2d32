#pragma once
#include <CPriceEntryPanel.h>

#include <QString>
#include <QWidget>

class CCompanyPickerDlg;
class CProductMultiSelDlg;

// The special prices of one customer for many products at once: the
// customer field with its pick list, a grid of product code, name, "…"
// (opens the product list), unit, retail, wholesale and special price per
// row, and 保存 / 取消. A product entered by code or name offers the
// customer's current special price, or the wholesale price. Refusals are
// balloon tips at the customer field or at the grid row they concern; a
// good save empties the grid, keeps the customer and says what it saved.
// Enter on a code taken moves on to its price; Escape in a cell undoes its
// edit.
class CCustProdPriceDlg : public CPriceEntryPanel {
    Q_OBJECT
public:
    enum Column {
        kColCode = 1,
        kColName,
        kColPick,
        kColUnit,
        kColRetail,
        kColWholesale,
        kColPrice,
        kColProductID,
        kDataCols = kColProductID
    };
    static constexpr double kMaxPrice = 999999.999999;

    explicit CCustProdPriceDlg(CQVMainServices& main, QWidget* parent = nullptr);
    ~CCustProdPriceDlg() override;

    // Empties the grid; the product (when it exists) fills row 1 with the
    // customer's price; the customer goes into the field; shows the panel.
    void LoadCustomer(const QString& customer, const QString& product);
    // 保存: every row with a product name, for the customer.
    void SaveAll();
    // 取消: empties the grid and asks for the list.
    void OnCancel();
    // The product list's choice: records "%s,%s,%s,%s~", the name second.
    void OnProductsChosen(const QString& records);
    // The row completed from the product of its code, or of its name.
    void FillRowByCode(int row);
    void FillRowByName(int row, bool keepSameProduct);

    [[nodiscard]] CSkinEdit* CustomerEdit() const { return m_edField; }
    // Null until first used.
    [[nodiscard]] CCompanyPickerDlg* CustomerList() const { return m_custList; }
    [[nodiscard]] CProductMultiSelDlg* ProductList() const { return m_prodList; }

    // The prompt of the empty customer field; it counts as no customer.
    [[nodiscard]] static QString PromptText();

signals:
    // The page's view switch: view and its argument.
    void ViewRequested(int view, const QString& arg);

protected:
    // The customer list under the customer field.
    void ShowFieldList(const QString& search) override;
    void HideFieldList() override;
    void LayOut() override;
    void OnLeaveCell(int col, int row) override;
    [[nodiscard]] int FirstEntryColumn() const override;

private:
    void InitGrid();
    void OnGridClick(bool doubleClick);
    void OnGridKeyUp(int vk);
    void OnNameTyped();
    void OnGridKeyPreview(int vk, Qt::KeyboardModifiers mods, bool* consumed);
    void OnGridEnter();
    void AddRowIfLast(int row);
    void SetPrices(int row, const QString& retail, const QString& wholesale, const QString& special);
    void ShowProductList(const QString& search);
    void HideProductList();
    void ClearGrid();

    CCompanyPickerDlg* m_custList = nullptr;  // children of the panel
    CProductMultiSelDlg* m_prodList = nullptr;
    QString m_strLastSearch;
};
