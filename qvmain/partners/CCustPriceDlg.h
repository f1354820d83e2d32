#pragma once
#include <QImage>
#include <QString>
#include <QWidget>

class CCompanyPickerDlg;
class CCustPriceListDlg;
class CCustProdPriceDlg;
class CProdCustPriceDlg;
class CProductMultiSelDlg;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class ExportUi;

// The page "大客户批发价": the special prices agreed with big customers.
// A filter bar (customer, product, 查询), the adding, import and export
// buttons by rights, and a content area with one of three views: the list
// of special prices, the entry by product (many customers) and the entry
// by customer (many products). The views ask for each other through
// ShowView; while an entry is shown, the filter bar and the other buttons
// are off.
class CCustPriceDlg : public QWidget {
    Q_OBJECT
public:
    enum Id {
        kIdQuery = 1192,
        kIdTitle = 1870,
        kIdProductEdit = 2064,
        kIdCustomerEdit = 1239,
        kIdProductDrop = 2318,
        kIdCustomerDrop = 1587,
        kIdImport = 1530,
        kIdExport = 1909,
        kIdAddByProduct = 2323,
        kIdAddByCustomer = 2322,
    };
    static constexpr int kContentTop = 74;

    explicit CCustPriceDlg(CQVMainServices& main, QWidget* parent = nullptr);
    ~CCustPriceDlg() override;

    // 0 the list (refilled with the filters); 1 the entry by product, arg a
    // ProductID (0 or empty for none); 2 the entry by customer, arg
    // "customer~product" or empty.
    void ShowView(int view, const QString& arg = QString());
    // The button actions.
    void OnQuery();
    void OnAddByCustomer();
    void OnAddByProduct();
    void OnImport();
    void OnExport();

    // The filters as the list takes them: safe, the prompts as none.
    [[nodiscard]] QString CustomerFilter() const;
    [[nodiscard]] QString ProductFilter() const;

    void SetExportUi(ExportUi* ui) { m_exportUi = ui; }
    [[nodiscard]] QWidget* Control(int id) const;
    [[nodiscard]] CSkinEdit* CustomerEdit() const { return m_edCustomer; }
    [[nodiscard]] CSkinEdit* ProductEdit() const { return m_edProduct; }
    [[nodiscard]] CCustPriceListDlg* PriceList() const { return m_pPriceList; }
    [[nodiscard]] CProdCustPriceDlg* ProdCustPrice() const { return m_pProdCustPrice; }
    [[nodiscard]] CCustProdPriceDlg* CustProdPrice() const { return m_pCustProdPrice; }
    // Null until first used.
    [[nodiscard]] CCompanyPickerDlg* CustomerList() const { return m_pCompanyPicker; }
    [[nodiscard]] CProductMultiSelDlg* ProductList() const { return m_pProductPicker; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayOut();
    // The filter bar and the buttons; the one button of an entry view
    // stays on.
    void EnableBar(bool on, CSkinBtn* keep);
    void ShowCustomerList(const QString& text);
    void ShowProductList(const QString& text);

    CQVMainServices* m_pMainDlg;
    ExportUi* m_exportUi;
    CSkinBtn* m_btnTitle = nullptr;
    CSkinEdit* m_edCustomer = nullptr;
    CSkinBtn* m_btnCustomerDrop = nullptr;
    CSkinEdit* m_edProduct = nullptr;
    CSkinBtn* m_btnProductDrop = nullptr;
    CSkinBtn* m_btnQuery = nullptr;
    CSkinBtn* m_btnAddByCustomer = nullptr;
    CSkinBtn* m_btnAddByProduct = nullptr;
    CSkinBtn* m_btnImport = nullptr;
    CSkinBtn* m_btnExport = nullptr;
    CCustPriceListDlg* m_pPriceList = nullptr;
    CProdCustPriceDlg* m_pProdCustPrice = nullptr;
    CCustProdPriceDlg* m_pCustProdPrice = nullptr;
    CProductMultiSelDlg* m_pProductPicker = nullptr;
    CCompanyPickerDlg* m_pCompanyPicker = nullptr;
    QImage m_titleStrip;
};
