#pragma once
#include "BillListKind.h"
#include "CCompanyPickerDlg.h"
#include "CQueryCondListDlg.h"

#include <CppSQLite3DB.h>

#include <QDate>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

class CBalloonTip;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;
class ExportUi;
class QDateEdit;

// The list of the saved sale bills ("销售") or purchase bills ("进货") of
// the ordinary trade mode, one row per bill of the period and search text,
// newest first, with the period's sums in the totals grid below. From a row
// the operator opens the bill on the entry page (through the container) or
// deletes it; the page also exports the item lines of the listed bills and
// prints or previews the list.
class CBillListDlg : public QWidget {
    Q_OBJECT
public:
    enum Column {
        kColRowNo = 0,
        kColDate = 1,
        kColCode = 2,
        kColPartner = 3,
        kColAmount = 4,
        kColDiscount = 5,
        kColPaid = 6,
        kColRemark = 7,
        kColUser = 8,
        kColId = 9,
        kColDelete = 10,
        kColEdit = 11,
        kColCount = 11,
    };
    // Control ids; the controls are named "ctl_<id>".
    enum Control {
        kIdTitle = 2183,
        kIdPartnerLabel = 2106,
        kIdSearch = 2107,
        kIdPartnerDrop = 2108,
        kIdDateLabel = 2109,
        kIdPeriod = 2110,
        kIdPeriodDrop = 2111,
        kIdFromLabel = 2112,
        kIdFrom = 2113,
        kIdToLabel = 2114,
        kIdTo = 2115,
        kIdQuery = 2116,
        kIdReturn = 2117,
        kIdPrint = 1193,
        kIdPreview = 2193,
        kIdExport = 1194,
        kIdGrid = 2118,
        kIdTotals = 2119,
        kIdBarUp = 2194,
        kIdBar = 1530,
        kIdBarDown = 1587,
    };
    static constexpr int kMinRows = 13;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kRowHeight = 25;
    static constexpr int kGridTop = 73;
    static constexpr int kBottomMargin = 10;
    // What ContentRequested asks of the container.
    static constexpr int kShowEntry = 2;

    // kind: "销售" or "进货".
    CBillListDlg(CQVMainServices& main, const QString& kind, QWidget* parent = nullptr);
    ~CBillListDlg() override;

    // Runs the query again with the conditions on screen.
    virtual void FillBillList();
    void HidePopups();
    // The search text and the two dates as the queries take them.
    void ReadConditions();

    virtual void OnButtonQuery();
    void OnButtonReturn();
    // mode 2 print, 4 preview.
    void PreparePrint(int mode);
    void OnButtonExport();
    void OnPeriodDrop();
    void OnPartnerDrop();
    void OnFromDateChange();
    void OnToDateChange();
    void OnGridDblClk(int col, int row);
    void OnGridActiveCell(int col, int row);
    // A button cell released: 10 deletes, 11 opens.
    void OnGridButton(int col, int row);
    void OpenRow(int row, bool byButton);
    virtual void DeleteRow(int row);
    void MarkActiveRow();
    void ApplyRights();

    // The export's file name (before ".xlsx"): "%s单明细_%s_从%s至%s" with
    // the characters a file name cannot hold as "_".
    [[nodiscard]] static QString ExportFileName(const QString& kind, const QString& search, const QString& from,
                                                const QString& to);
    // The export's number formats, column by column (-1 a text column).
    [[nodiscard]] static QString ExportFormats(bool withCode, int countDecimals, int priceDecimals,
                                               int moneyDecimals, bool clothing = false);
    [[nodiscard]] bool Clothing() const { return m_kind.clothing; }
    void SetExportUi(ExportUi* ui) { m_exportUi = ui; }

    [[nodiscard]] const QString& Kind() const { return m_kind.kind; }
    [[nodiscard]] const QString& SearchText() const { return m_search; }
    [[nodiscard]] const QString& FromText() const { return m_fromText; }
    [[nodiscard]] const QString& ToText() const { return m_toText; }
    [[nodiscard]] QString PeriodName() const;
    [[nodiscard]] int VisibleRows() const { return m_visibleRows; }
    [[nodiscard]] int ListedRows() const { return m_listed; }
    [[nodiscard]] int MarkedRow() const { return m_markedRow; }
    [[nodiscard]] int Fills() const { return m_fills; }
    [[nodiscard]] bool ScrollPicturesShown() const;
    [[nodiscard]] CSpreadGrid* Grid() const { return m_grid; }
    [[nodiscard]] CSpreadGrid* Totals() const { return m_totals; }
    [[nodiscard]] CBalloonTip* Tip() const { return m_tip; }
    [[nodiscard]] CSkinEdit* SearchEdit() const { return m_searchEdit; }
    [[nodiscard]] QDateEdit* FromPicker() const { return m_from; }
    [[nodiscard]] QDateEdit* ToPicker() const { return m_to; }
    [[nodiscard]] CQueryCondListDlg* PeriodList() const { return m_periodList; }
    [[nodiscard]] CCompanyPickerDlg* PartnerList() const { return m_partnerList; }

signals:
    // (2, bill id) opens that bill on the entry page; (2, -1) a new one.
    void ContentRequested(int kind, int billId);

protected:
    // For a list with a grid of its own: the controls and the skin only;
    // the derived page sets up its grid and then calls FinishOpening.
    CBillListDlg(CQVMainServices& main, const BillListKind& kind, QWidget* parent);
    // The period, prompt, title, tip and first fill of a new page.
    void FinishOpening();
    // The grid below the button row, at the page's client size.
    virtual void LayoutGrid(int W, int H);
    virtual void SetColumnWidths();
    virtual void ShowCellTip(int col, int row, const QString& text);
    // The bill identifier of a body row; empty for any other row.
    [[nodiscard]] virtual QString RowBillId(int row) const;
    // Asks the operator and deletes one bill in its own transaction; false
    // when nothing was deleted (refused, cancelled or failed, said).
    bool ConfirmAndDelete(const QString& id);
    // Up and Down in the search box move through the partner list.
    virtual bool PartnerKeys() const { return true; }
    [[nodiscard]] CppSQLite3Query QueryBills(QString& err);
    [[nodiscard]] const BillListKind& ListKind() const { return m_kind; }
    [[nodiscard]] CQVMainServices& Main() const { return m_main; }
    void SetListed(int rows) { m_listed = rows; }
    void CountFill() { ++m_fills; }
    // 打印, 预览 and 导出 usable when something is listed.
    void EnableOutputs(bool listed);

    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void SetupGrids();
    void InitSkin();
    void InitBarSkin();
    void LayoutControls();
    void UpdateScrollPictures();
    void SetPickers(const QDate& from, const QDate& to);
    // A year outside 2000..2100 moved to its nearest end.
    [[nodiscard]] static QDate ClampDate(const QDate& date);
    // Deletes one bill in its own transaction: 1 done, -999 a database
    // error (errText its message), else the library's failure.
    int DeleteBill(int billId, QString& errText);
    // The bill lines of the list's kind in the period, on the given connection.
    [[nodiscard]] static CppSQLite3Query BillItemsQuery(CppSQLite3DB& db, const BillListKind& kind,
                                                        const QString& from, const QString& to,
                                                        const QString& search, QString& err);
    bool HandleKey(QWidget* focus, int key);
    // The partner list under the search box for that text, the focus kept there.
    void FilterPartners(const QString& text);

    CQVMainServices& m_main;
    BillListKind m_kind;
    ExportUi* m_exportUi;
    QString m_search;
    QString m_fromText;
    QString m_toText;
    int m_visibleRows = kMinRows;
    int m_listed = 0;
    int m_markedRow = 1;
    int m_fills = 0;
    bool m_settingDates = false;
    QImage m_titleStrip;

    CSkinBtn* m_title = nullptr;
    CSkinLabel* m_partnerLabel = nullptr;
    CSkinEdit* m_searchEdit = nullptr;
    CSkinBtn* m_partnerDrop = nullptr;
    CSkinLabel* m_dateLabel = nullptr;
    CSkinEdit* m_period = nullptr;
    CSkinBtn* m_periodDrop = nullptr;
    CSkinLabel* m_fromLabel = nullptr;
    QDateEdit* m_from = nullptr;
    CSkinLabel* m_toLabel = nullptr;
    QDateEdit* m_to = nullptr;
    CSkinBtn* m_query = nullptr;
    CSkinBtn* m_return = nullptr;
    CSkinBtn* m_print = nullptr;
    CSkinBtn* m_preview = nullptr;
    CSkinBtn* m_export = nullptr;
    CSkinBtn* m_bar[3] = {};
    CSpreadGrid* m_grid = nullptr;
    CSpreadGrid* m_totals = nullptr;
    CBalloonTip* m_tip = nullptr;
    QPointer<CQueryCondListDlg> m_periodList;
    QPointer<CCompanyPickerDlg> m_partnerList;
};
