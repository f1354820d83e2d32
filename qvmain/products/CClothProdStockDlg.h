#pragma once
#include "ProductsPageBar.h"

#include <CChildPageDlg.h>

#include <QString>

class CProdEditDlg;
class CProdTypePanelDlg;
class CProductMultiSelDlg;
class CQVMainServices;
class CSkinBtn;

// The products and stock page of the clothing mode (function "货品库存"):
// a frame around the list panel (category tree and product grid) and the
// product form with its colour x size grid, exactly one of them shown in
// the work area. The page routes the tool bar's commands to the panel,
// keeps the hide-zero setting and switches the two views.
class CClothProdStockDlg : public CChildPageDlg {
    Q_OBJECT
public:
    static constexpr int kWorkTop = 79;
    static constexpr int kImportProducts = 4;

    explicit CClothProdStockDlg(CQVMainServices& main, QWidget* parent = nullptr);
    ~CClothProdStockDlg() override;

    // Lays the page out with the form view (true) or the list view.
    void LayoutControls(bool formView);
    void EnableControls(bool enable);

    // Tool bar and links.
    void OnButtonFind();
    void OnButtonNewProduct();
    void OnButtonImport();
    void OnButtonExport();
    void OnButtonPrint();
    void OnButtonPreview();
    void OnButtonHideZeroStock();
    void OnButtonBatchDelete();
    void OnCheckSelectAll();
    void OnButtonDropList();
    void OnButtonStockReport();
    void OnButtonStyleSizeData();
    void OnButtonColorData();
    // The list's open request: 0 a new product, else the product and its record.
    void OnEditProduct(int productId, const QString& record);
    // The form closed; refresh 1 after a save.
    void OnEditFinished(int refresh);

    [[nodiscard]] const ProductsPageBar& Bar() const { return m_top; }
    [[nodiscard]] CProdTypePanelDlg* Panel() const { return m_panel; }
    [[nodiscard]] CProdEditDlg* EditPanel() const { return m_edit; }
    [[nodiscard]] CProductMultiSelDlg* ProductDrop() const { return m_prodDrop; }
    [[nodiscard]] CSkinBtn* StyleLink() const { return m_styleLink; }
    [[nodiscard]] CSkinBtn* ColorLink() const { return m_colorLink; }
    [[nodiscard]] bool FormShown() const { return m_bFormShown; }
    [[nodiscard]] bool HidesZeroStock() const { return m_bHideZero; }
    [[nodiscard]] QRect WorkArea() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void ShowProductSuggest(const QString& text);
    void OnSearchChange();
    void OnSearchKillFocus();
    // Enter on a control: its command; true when one ran.
    bool RunEnter(QObject* focused);
    void FocusForView();

    CQVMainServices* m_pMainDlg;
    ProductsPageBar m_top;
    CSkinBtn* m_styleIcon = nullptr;
    CSkinBtn* m_styleLink = nullptr;
    CSkinBtn* m_colorIcon = nullptr;
    CSkinBtn* m_colorLink = nullptr;
    CProdTypePanelDlg* m_panel = nullptr;
    CProdEditDlg* m_edit = nullptr;
    CProductMultiSelDlg* m_prodDrop = nullptr;

    bool m_bHideZero = false;
    bool m_bEditMode = false;
    bool m_bFormShown = false;
};
