#pragma once
#include "CPriceEntryPanel.h"

#include <QList>
#include <QString>
#include <QStringList>

class CCompanyPickerDlg;
class CProductMultiSelDlg;

// The special prices of one product for many customers at once (the
// CompPrice rows of that product): a borderless child panel with the
// product field and its pick list, a grid of customer name, "…" (opens the
// customer pick list) and price per row, and 保存 / 取消. A name entered
// into a row offers the customer's current price, or the wholesale price.
// Refusals are balloon tips at the product field or at the grid row they
// concern; a good save empties the grid and keeps the product.
//
// The host constructs it as its child, gives it a product with SetProduct
// and, on CancelRequested, hides it and takes the focus back.
class CProdCustPriceDlg : public CPriceEntryPanel {
    Q_OBJECT
public:
    // Grid columns (0 is the row header).
    enum Column { kColName = 1, kColPick = 2, kColPrice = 3, kColProductID = 4 };
    static constexpr int kDataCols = 4;
    static constexpr int kDefaultRows = CPriceEntryRows::kDefaultRows;
    static constexpr int kGridTop = CPriceEntryRows::kGridTop;
    static constexpr int kHeaderHeight = CPriceEntryRows::kHeaderHeight;
    static constexpr int kRowHeight = CPriceEntryRows::kRowHeight;
    static constexpr double kMaxPrice = 999999.999999;
    static constexpr COLORREF kNormalBack = CPriceEntryRows::kNormalBack;
    static constexpr COLORREF kSelectedBack = CPriceEntryRows::kSelectedBack;
    static constexpr COLORREF kRowText = CPriceEntryRows::kRowText;
    static constexpr COLORREF kLineColor = CPriceEntryRows::kLineColor;

    // main: g_pMainDlg when null.
    explicit CProdCustPriceDlg(QWidget* parent = nullptr, CQVMainServices* main = nullptr);
    ~CProdCustPriceDlg() override;

    // Loads the product (0 or a missing one: an empty field and label),
    // highlights the active row and shows the panel.
    void SetProduct(int productId);

    // The actions of the buttons and of the pick lists' choices.
    void OnSave();
    void OnCancel();
    void OnCustomersChosen(const QString& names);
    void OnProductChosen();

    [[nodiscard]] CSkinEdit* ProductEdit() const { return m_edField; }
    [[nodiscard]] QString PriceText() const;
    // Null until first used.
    [[nodiscard]] CCompanyPickerDlg* CustomerList() const { return m_custList; }
    [[nodiscard]] CProductMultiSelDlg* ProductList() const { return m_prodList; }

    // The prompt of the empty product field; it counts as no product.
    [[nodiscard]] static QString PromptText();

signals:
    // 取消: the host hides the panel and takes the focus.
    void CancelRequested();

protected:
    // The product list under the product field.
    void ShowFieldList(const QString& search) override;
    void HideFieldList() override;
    void LayOut() override;
    void OnLeaveCell(int col, int row) override;
    void Highlight(int row, int col) override;

private:
    void InitGrid();

    // The active cell becomes the highlighted row; on the "…" cell the
    // customer list opens.
    void OnGridClick();
    void OnGridKeyUp(int vk);
    // Fills the customer list for the name being typed in column 1.
    void OnCustomerTyped();
    void OnGridKeyPreview(int vk, Qt::KeyboardModifiers mods, bool* consumed);
    // The customer's special price (or the wholesale price) and the product
    // for the name in column 1.
    void UpdateRowFromCustomer(int row);
    void ShowCustomerList(const QString& search);
    void HideCustomerList();
    void ShowPrices(double retail, double wholesale);
    void ClearGrid();

    CSkinBtn* m_btnPrices;
    CCompanyPickerDlg* m_custList = nullptr;  // children of the panel
    CProductMultiSelDlg* m_prodList = nullptr;
    int m_nCol = 1;
    QString m_strLastCustomer;
};
