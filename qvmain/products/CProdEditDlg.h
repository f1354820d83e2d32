#pragma once
#include <SkinColor.h>

#include <QPointer>
#include <QString>
#include <QWidget>

class CBalloonTip;
class CNameListDlg;
class CNumEdit;
class CProdSkuGrid;
class CProdTypeDropDlg;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CUnitDropDlg;

// The panel of the clothing products page in which a product is added or
// edited: four rows of fields and, with a style type, the colour x size
// stock grid below them, whose grand total is the current stock. The page
// makes it once, fills it with ShowProductInfo and shows it; the panel
// tells the page by EditFinished when it is done. After a new product it
// stays open for the next one, keeping category, unit and style type.
class CProdEditDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGridTop = 120;
    static constexpr int kRowHeight = 24;
    static constexpr COLORREF kBackColor = SkinColor::Rgb(247, 252, 255);

    CProdEditDlg(CQVMainServices& main, QWidget* parent);
    ~CProdEditDlg() override;

    void ShowProductInfo(int productId, const QString& name, const QString& code, const QString& category,
                         const QString& unit, const QString& price, const QString& inPrice,
                         const QString& wholesale, const QString& initStock, const QString& curStock,
                         const QString& remark, const QString& styleType, const QString& minStock,
                         const QString& maxStock);
    void FocusProductName();
    void HidePopups();

    void OnButtonSave();
    void OnButtonCancel();
    // Everything but 取消 on or off.
    void EnableEditing(bool enable);

    [[nodiscard]] int ProductId() const { return m_productId; }
    [[nodiscard]] CProdSkuGrid* SkuGrid() const { return m_grid; }
    [[nodiscard]] CBalloonTip* Tip() const { return m_tip; }
    [[nodiscard]] CSkinEdit* NameEdit() const { return m_name; }
    [[nodiscard]] CSkinEdit* CodeEdit() const { return m_code; }
    [[nodiscard]] CSkinEdit* CategoryEdit() const { return m_category; }
    [[nodiscard]] CSkinEdit* UnitEdit() const { return m_unit; }
    [[nodiscard]] CSkinEdit* StyleEdit() const { return m_style; }
    [[nodiscard]] CSkinEdit* RemarkEdit() const { return m_remark; }
    [[nodiscard]] CNumEdit* PriceEdit() const { return m_price; }
    [[nodiscard]] CNumEdit* InPriceEdit() const { return m_inPrice; }
    [[nodiscard]] CNumEdit* WholesaleEdit() const { return m_wholesale; }
    [[nodiscard]] CNumEdit* CurStockEdit() const { return m_curStock; }
    [[nodiscard]] CSkinLabel* CurStockText() const { return m_curStockText; }
    [[nodiscard]] CSkinLabel* InitStockText() const { return m_initStock; }
    [[nodiscard]] CSkinBtn* SaveButton() const { return m_save; }
    [[nodiscard]] CSkinBtn* CancelButton() const { return m_cancel; }
    [[nodiscard]] CSkinBtn* StyleDropButton() const { return m_styleDrop; }
    [[nodiscard]] CSkinBtn* AddSizeButton() const { return m_addSize; }
    [[nodiscard]] CSkinBtn* DeleteSizeButton() const { return m_delSize; }
    [[nodiscard]] CNameListDlg* StyleList() const;

signals:
    // To the page (WM_USER+1305): 1 when something was saved and the list
    // wants refreshing, else 0. The page hides the panel.
    void EditFinished(int refresh);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void LayoutControls();
    // Stock typed (no style type) or the grid's total (a style type).
    void SetStockFieldMode(bool styled);
    void RebuildGrid();
    void OnStyleTypeChange();
    void OnStyleTyped();
    void OnStyleChosen();
    void OnStyleKillFocus();
    void OnButtonStyleDrop();
    void ShowStyleList(const QString& key);
    // The stored stock of a product without a style type becomes the
    // quantity of its first variant.
    void CarryStockIntoGrid();
    void OnCurStockChange();
    void OnGridTotal(const QString& total);
    void OnCategorySetFocus();
    void OnButtonCategoryDrop();
    void OnButtonUnitDrop();
    void OnUnitChange();
    void OnUnitKillFocus();
    // Enter on a control; true when it was handled.
    bool RunEnter(QObject* focused);
    void ShowFieldTip(QWidget* field, const QString& text);
    bool Refuse(QWidget* field, const QString& text);
    [[nodiscard]] QString StyleText() const;

    int SaveProductAndStyle(int id, const QString& name, const QString& code, const QString& category,
                            const QString& unit, const QString& price, const QString& inPrice,
                            const QString& wholesale, const QString& curStock, const QString& remark,
                            const QString& style);
    int SaveProductRow(int id, const QString& name, const QString& code, const QString& category,
                       const QString& unit, const QString& price, const QString& inPrice, const QString& wholesale,
                       const QString& curStock, const QString& remark);
    void ResetForNext(const QString& category, const QString& unit, const QString& style);

    CQVMainServices& m_main;
    int m_productId = 0;
    bool m_saved = false;

    CSkinLabel* m_nameLabel = nullptr;
    CSkinLabel* m_codeLabel = nullptr;
    CSkinLabel* m_categoryLabel = nullptr;
    CSkinLabel* m_unitLabel = nullptr;
    CSkinLabel* m_inPriceLabel = nullptr;
    CSkinLabel* m_wholesaleLabel = nullptr;
    CSkinLabel* m_priceLabel = nullptr;
    CSkinLabel* m_curStockLabel = nullptr;
    CSkinLabel* m_initStockLabel = nullptr;
    CSkinLabel* m_styleLabel = nullptr;
    CSkinLabel* m_remarkLabel = nullptr;
    CSkinLabel* m_minLabel = nullptr;
    CSkinLabel* m_maxLabel = nullptr;
    CSkinEdit* m_name = nullptr;        // 2387
    CSkinEdit* m_code = nullptr;        // 2395
    CSkinEdit* m_category = nullptr;    // 1865
    CSkinBtn* m_categoryDrop = nullptr; // 2417
    CSkinEdit* m_unit = nullptr;        // 1557
    CSkinBtn* m_unitDrop = nullptr;     // 2079
    CNumEdit* m_inPrice = nullptr;      // 2397
    CNumEdit* m_wholesale = nullptr;    // 2389
    CNumEdit* m_price = nullptr;        // 2393
    CNumEdit* m_curStock = nullptr;     // 2398
    CSkinLabel* m_curStockText = nullptr; // 1530
    CSkinLabel* m_initStock = nullptr;  // 2399
    CNumEdit* m_minStock = nullptr;     // 2394
    CNumEdit* m_maxStock = nullptr;     // 2390
    CSkinEdit* m_style = nullptr;       // 2391
    CSkinBtn* m_styleDrop = nullptr;    // 2081
    CSkinEdit* m_remark = nullptr;      // 2396
    CProdSkuGrid* m_grid = nullptr;     // 1563
    CSkinBtn* m_addSize = nullptr;      // 2421
    CSkinBtn* m_delSize = nullptr;      // 1193
    CSkinBtn* m_save = nullptr;         // 2080
    CSkinBtn* m_cancel = nullptr;       // 1890
    CBalloonTip* m_tip = nullptr;

    CProdTypeDropDlg* m_typeDrop = nullptr;
    CUnitDropDlg* m_unitDropDlg = nullptr;
    QPointer<CNameListDlg> m_styleList;
};
