#pragma once
#include <QDate>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class CCompanyPickerDlg;
class CProductMultiSelDlg;
class CQVMainServices;
class CQueryCondListDlg;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CStockFlowListDlg;
class QDateEdit;

// The stock-flow page (function "库存流水"): the filter row (business kind,
// company, product, period), the record, print and export buttons, the
// links to the product and partner pages, and a content area that shows the
// bill-line list or a quick entry. Everything reaches the program through
// the main window's services.
class CStockFlowDlg : public QWidget {
    Q_OBJECT
public:
    // What the content area shows.
    static constexpr int kContentList = 0;
    static constexpr int kContentPurchase = 1;
    static constexpr int kContentSale = 2;
    static constexpr int kContentTop = 71;
    static constexpr int kBottomBand = 60;

    // Control ids, for Button().
    enum Id {
        kIdTitle = 2060,
        kIdKindDrop = 2062,
        kIdCompanyDrop = 2045,
        kIdProductDrop = 2048,
        kIdDateDrop = 2051,
        kIdQuery = 2056,
        kIdSale = 2042,
        kIdPurchase = 2041,
        kIdPrint = 2057,
        kIdPreview = 2058,
        kIdExport = 2059,
        kIdProductsIcon = 2082,
        kIdCustomersIcon = 2083,
        kIdSuppliersIcon = 2084,
        kIdProductsLink = 2085,
        kIdCustomersLink = 2086,
        kIdSuppliersLink = 2087
    };

    explicit CStockFlowDlg(CQVMainServices& main, QWidget* parent = nullptr);
    ~CStockFlowDlg() override;

public slots:
    // Shows the list (kind 0: refilled with the filters; billId > 0 also
    // brings it forward), the purchase entry (1) or the sale entry (2),
    // loading the bill billId when above 0. The rows the list shows for
    // kind 0, else 0. A slot: other pages open a bill here by name.
    int ShowContent(int kind, int billId);

public:
    // Reads the filter controls into the list's filters.
    void CollectFilters();
    // Hides the pop-ups (the page is left).
    void ClosePopups();
    void ApplyRights();

    // Commands.
    void OnQuery();
    void OnRecordSale();
    void OnRecordPurchase();
    void OnPrint();
    void OnPreview();
    void OnExport();
    void OnSaveShownEntry();
    void OnCancelShownEntry();
    void OnStartChanged();
    void OnEndChanged();

    // Opens the pick lists as their edits and drop buttons do.
    void ShowCompanyPicker(const QString& filter);
    void ShowProductPicker(const QString& filter);
    void ShowDateList();
    void ShowKindList();
    // The company type of the picker for the operator's rights.
    [[nodiscard]] int CompanyPickerType() const;

    [[nodiscard]] CStockFlowListDlg* List() const { return m_list; }
    [[nodiscard]] QWidget* CurrentChild() const { return m_current; }
    [[nodiscard]] CSkinBtn* Button(int id) const;
    [[nodiscard]] CSkinEdit* KindEdit() const { return m_kindEdit; }
    [[nodiscard]] CSkinEdit* CompanyEdit() const { return m_companyEdit; }
    [[nodiscard]] CSkinEdit* ProductEdit() const { return m_productEdit; }
    [[nodiscard]] CSkinEdit* DateEdit() const { return m_dateEdit; }
    [[nodiscard]] QDateEdit* StartPicker() const { return m_from; }
    [[nodiscard]] QDateEdit* EndPicker() const { return m_to; }
    [[nodiscard]] CCompanyPickerDlg* CompanyPicker() const { return m_companyPicker; }
    [[nodiscard]] CProductMultiSelDlg* ProductPicker() const { return m_productPicker; }
    [[nodiscard]] CQueryCondListDlg* DateList() const { return m_dateList; }
    [[nodiscard]] CQueryCondListDlg* KindList() const { return m_kindList; }
    [[nodiscard]] QRect ContentRect() const { return m_contentRect; }

    // The first and last day the period may name.
    static const QDate kFirstDay;
    static const QDate kLastDay;
    [[nodiscard]] static QDate ClampDate(const QDate& date);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void SkinControls();
    void LayoutControls();
    void SwitchTo(QWidget* child);
    void SetPickers(const QDate& start, const QDate& end);
    [[nodiscard]] QWidget* Entry(int kind) const;

    CQVMainServices* m_pMainDlg;
    CStockFlowListDlg* m_list = nullptr;
    // The quick entries of each kind, for the page's whole life.
    QPointer<QWidget> m_purchaseEntry;
    QPointer<QWidget> m_saleEntry;
    QWidget* m_current = nullptr;
    QRect m_contentRect;
    bool m_bSettingDates = false;

    CSkinBtn* m_title = nullptr;
    CSkinEdit* m_kindEdit = nullptr;
    CSkinBtn* m_kindDrop = nullptr;
    CSkinLabel* m_companyLabel = nullptr;
    CSkinEdit* m_companyEdit = nullptr;
    CSkinBtn* m_companyDrop = nullptr;
    CSkinLabel* m_productLabel = nullptr;
    CSkinEdit* m_productEdit = nullptr;
    CSkinBtn* m_productDrop = nullptr;
    CSkinLabel* m_dateLabel = nullptr;
    CSkinEdit* m_dateEdit = nullptr;
    CSkinBtn* m_dateDrop = nullptr;
    CSkinLabel* m_fromLabel = nullptr;
    QDateEdit* m_from = nullptr;
    CSkinLabel* m_toLabel = nullptr;
    QDateEdit* m_to = nullptr;
    CSkinBtn* m_query = nullptr;
    CSkinBtn* m_sale = nullptr;
    CSkinBtn* m_purchase = nullptr;
    CSkinBtn* m_print = nullptr;
    CSkinBtn* m_preview = nullptr;
    CSkinBtn* m_export = nullptr;
    CSkinBtn* m_productsIcon = nullptr;
    CSkinBtn* m_productsLink = nullptr;
    CSkinBtn* m_customersIcon = nullptr;
    CSkinBtn* m_customersLink = nullptr;
    CSkinBtn* m_suppliersIcon = nullptr;
    CSkinBtn* m_suppliersLink = nullptr;

    // Pop-ups, made on first use.
    CCompanyPickerDlg* m_companyPicker = nullptr;
    CProductMultiSelDlg* m_productPicker = nullptr;
    CQueryCondListDlg* m_dateList = nullptr;
    CQueryCondListDlg* m_kindList = nullptr;

    QImage m_childTitle;
    QImage m_elseOperate;
};
