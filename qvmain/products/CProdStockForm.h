#pragma once
#include "ProductMatch.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <vector>

class CNumEdit;
class CProdStockDlg;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class QWidget;

// The inline product form of the products and stock page: four rows of
// fields between the tool bar and the grid, for a new product or for the
// product of a grid row, with the category and unit drop-downs, the
// duplicate checks and the save. Its controls are children of the page and
// are placed in the page's coordinates; the page's layout calls Layout and
// ShowControls. While it is shown the list actions of the tool bar are off.
class CProdStockForm : public QObject {
    Q_OBJECT
public:
    // Control ids of the form, for Field().
    enum Id {
        kIdName = 2064,
        kIdCode = 2188,
        kIdCategory = 2069,
        kIdUnit = 2074,
        kIdPrice = 2070,
        kIdInPrice = 2065,
        kIdWholesale = 2073,
        kIdStock = 2071,
        kIdInitStock = 2066,
        kIdRemark = 2076,
        kIdMaskedInPrice = 2297,
        kIdMaskedStock = 2302,
        kIdCategoryDrop = 2078,
        kIdUnitDrop = 2079,
        kIdSave = 2080,
        kIdCancel = 1890
    };
    // Where the form band ends: the bottom of the save and cancel buttons.
    static constexpr int kFormBottom = 245;

    explicit CProdStockForm(CProdStockDlg& page);
    ~CProdStockForm() override;

    // Places the controls (nothing of the form when it is not shown).
    void Layout(bool show);
    // Shows or hides the form's controls (the code only with product codes on).
    void ShowControls(bool show);

    // 新增货品: an empty form for the next product.
    void OnButtonNewProduct();
    // Fills and shows the form; an empty category or unit leaves its field.
    void ShowProductForm(const QString& name, const QString& code, const QString& category, const QString& unit,
                         const QString& price, const QString& inPrice, const QString& wholesale,
                         const QString& initStock, const QString& curStock, const QString& remark);
    void OnButtonSave();
    // The save of the form's values; false with a hint at the field to mend.
    bool SaveProduct(int productId, const QString& name, const QString& code, const QString& category,
                     const QString& unit, const QString& price, const QString& inPrice, const QString& wholesale,
                     const QString& curStock, const QString& remark);
    void OnButtonCancel();
    void OnCurrentStockChange();
    void OnCategorySetFocus();
    void OnButtonCategoryDrop();
    void OnButtonUnitDrop();
    void OnUnitChange();
    void OnUnitKillFocus();
    // A click on a grid cell (columns 2 to 11 open the row's product) and a
    // click on a button cell (修改).
    void OnGridCellClick(int col, int row);
    void OnGridButtonClick(int col, int row);
    // A hint at a field when its first-use key is absent or 1.
    void ShowFieldHint(const QString& text, const QString& iniKey, QWidget* field);
    // Enter on one of the form's controls: its action; true when consumed.
    bool RunEnter(QObject* focused);

    [[nodiscard]] QWidget* Field(int id) const;
    [[nodiscard]] bool IsNewProduct() const { return m_bNewProduct; }
    [[nodiscard]] int EditProductID() const { return m_nEditProductID; }
    // The product the form had open is gone.
    void ForgetProduct() { m_nEditProductID = 0; }
    [[nodiscard]] QString EditCode() const { return m_strEditCode; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    // Opens the product of a grid row with an ID.
    void OpenRow(int row);
    // The list actions of the tool bar, off while the form is shown.
    void EnableListActions(bool enable);
    void CloseForm();
    void ClearAfterSave();
    void DestroyUnitDrop();
    void SelectName();
    // A failing step: the hint at the field, which gets the focus.
    bool Refuse(QWidget* field, const QString& iniKey, const QString& text);
    // The steps of SaveProduct, inside its unit of work: false after a
    // refusal shown at its field.
    struct ProductValues;
    bool SaveEdited(CppSQLite3DB& db, int productId, const std::vector<ProductMatch::Match>& rows,
                    const ProductValues& v);
    bool SaveNew(CppSQLite3DB& db, const std::vector<ProductMatch::Match>& rows, const ProductValues& v);
    [[nodiscard]] bool HasCodes() const;

    CProdStockDlg& m_page;
    bool m_bNewProduct = false;
    int m_nEditProductID = 0;
    QString m_strEditCode;

    CSkinLabel* m_nameLabel = nullptr;
    CSkinEdit* m_name = nullptr;
    CSkinLabel* m_codeLabel = nullptr;
    CSkinEdit* m_code = nullptr;
    CSkinLabel* m_categoryLabel = nullptr;
    CSkinEdit* m_category = nullptr;
    CSkinBtn* m_categoryDrop = nullptr;
    CSkinLabel* m_unitLabel = nullptr;
    CSkinEdit* m_unit = nullptr;
    CSkinBtn* m_unitDrop = nullptr;
    CSkinLabel* m_inPriceLabel = nullptr;
    CNumEdit* m_inPrice = nullptr;
    CSkinEdit* m_maskedInPrice = nullptr;
    CSkinLabel* m_wholesaleLabel = nullptr;
    CNumEdit* m_wholesale = nullptr;
    CSkinLabel* m_priceLabel = nullptr;
    CNumEdit* m_price = nullptr;
    CSkinLabel* m_stockLabel = nullptr;
    CNumEdit* m_stock = nullptr;
    CSkinEdit* m_maskedStock = nullptr;
    CSkinLabel* m_remarkLabel = nullptr;
    CSkinEdit* m_remark = nullptr;
    CSkinLabel* m_initLabel = nullptr;
    CSkinLabel* m_initStock = nullptr;
    CSkinBtn* m_save = nullptr;
    CSkinBtn* m_cancel = nullptr;
};
