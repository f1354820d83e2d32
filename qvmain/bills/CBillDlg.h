#pragma once
#include "CCompanyPickerDlg.h"
#include "CProductMultiSelDlg.h"
#include "BillLines.h"
#include "CSysBLL.h"

#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class CBalloonTip;
struct BillPageWidgets;
class CGrapRadioBox;
class CNumEdit;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;
class QDateEdit;

// The entry page of one sale bill ("销售") or one purchase bill ("进货") of
// the ordinary trade mode: the head (partner, date, sale or return), the
// item grid with its totals bar, the discount and the amount paid now. A
// line is looked up in the catalogue by its code or name while it is typed;
// a product not in the catalogue yet is created when the bill is saved.
//
// The page reaches the program through the main window's services only and
// leaves storing, printing and the bill list to its container, which it
// tells through the signals below.
class CBillDlg : public QWidget {
    Q_OBJECT
public:
    // Columns of the item grid (the totals bar has the same ones).
    enum Column {
        kColRowNo = 0,
        kColCode = 1,
        kColName = 2,
        kColBrowse = 3,
        kColUnit = 4,
        kColLastName = 5,  // name as last filled or typed for a new product
        kColLastCode = 6,  // code as last filled from the catalogue
        kColQty = 10,
        kColPrice = 11,
        kColAmount = 12,
        kColRemark = 13,
        kColId = 14,     // ProductID; empty for a product not stored yet
        kColStock = 15,  // the product's stock as text, fetched on first use
        kColCount = 15,
    };
    enum RowOp { kRowInsert = 1, kRowCopy = 2, kRowDelete = 3, kRowClear = 4 };
    // Control ids; the controls are named "ctl_<id>".
    enum Control {
        kIdCashier = 2551,
        kIdImport = 2549,
        kIdPreview = 1587,
        kIdPrint = 2208,
        kIdBarUp = 2201,
        kIdBar = 2202,
        kIdBarDown = 2203,
        kIdTitle = 2182,
        kIdPercent = 2104,
        kIdPrintOnSave = 2090,
        kIdRateLabel = 2100,
        kIdHistory = 1530,
        kIdRemarkLabel = 2095,
        kIdCodeLabel = 2084,
        kIdCode = 2083,
        kIdDueLabel = 2096,
        kIdDateLabel = 2088,
        kIdPartnerLabel = 2085,
        kIdPaidButton = 2098,
        kIdRemark = 2094,
        kIdPaid = 2099,
        kIdRate = 2101,
        kIdDue = 2097,
        kIdPartner = 2086,
        kIdDate = 2089,
        kIdPartnerDrop = 2087,
        kIdClear = 2103,
        kIdSaveNew = 2102,
        kIdOut = 1544,
        kIdReturn = 1633,
        kIdGrid = 2092,
        kIdTotals = 2093,
    };
    static constexpr int kMinRows = 9;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kRowHeight = 25;
    static constexpr int kGridTop = 76;
    static constexpr int kSelectTimerMs = 100;
    static constexpr unsigned kMarkBack = 0xFFEBE1;

    // mode: "销售" or "进货".
    CBillDlg(CQVMainServices& main, const QString& mode, QWidget* parent = nullptr);
    ~CBillDlg() override;

    // Draws the next bill code for the date and shows it; reserves nothing.
    void NewBillCode(const QDateTime& date);
    // A new bill when the identifier is empty or "0", else that saved bill.
    void PrepareBill();
    void SetBillID(const QString& id) { m_billId = id; }
    [[nodiscard]] const QString& BillID() const { return m_billId; }
    [[nodiscard]] const QString& BillCode() const { return m_billCode; }
    [[nodiscard]] const QString& PreparedCode() const { return m_preparedCode; }
    [[nodiscard]] const QString& Mode() const { return m_mode; }
    [[nodiscard]] bool IsSale() const { return m_mode == QStringLiteral("销售"); }
    [[nodiscard]] bool IsPurchase() const { return m_mode == QStringLiteral("进货"); }
    [[nodiscard]] bool IsReturn() const;
    [[nodiscard]] bool IsModified() const { return m_modified; }
    // Lines typed into a new bill that no save has stored yet: closing the
    // page asks before they go.
    [[nodiscard]] bool HoldsTypedLines() const;
    [[nodiscard]] int VisibleRows() const { return m_visibleRows; }

    [[nodiscard]] CSpreadGrid* Grid() const { return m_grid; }
    [[nodiscard]] CSpreadGrid* Totals() const { return m_totals; }
    [[nodiscard]] CProductMultiSelDlg* ProductList() const { return m_productList; }
    [[nodiscard]] CCompanyPickerDlg* PartnerList() const { return m_partnerList; }
    [[nodiscard]] CBalloonTip* Tip() const { return m_tip; }
    [[nodiscard]] QDateEdit* DatePicker() const { return m_date; }

    // ---- Rows and amounts ----
    void SetColumnWidths();
    void MarkActiveRow();
    // The browse column's look in every row (see CBillDlgGrid.cpp).
    void DressBrowseColumn(int activeRow);
    void RecalcTotals();
    [[nodiscard]] int CountItemRows() const;
    [[nodiscard]] bool CheckDuplicateCodes();

    // ---- Lookups ----
    bool FillRowByName(bool recalc);
    bool FillRowByCode();
    bool CopyFromSameNameRow(int row);
    bool CopyFromSameCodeRow(int row);
    void ShowPartnerList(const QString& filter);
    void ShowProductList(const QString& filter);
    void HidePopups();
    void ShowCurStock(int col, int row);
    void SkipKnownUnit();
    bool RowOperation(int row, int kind);
    // The item row under a point of the screen (the row menu's pointer).
    [[nodiscard]] int RowFromCursor(const QPoint& globalPos) const;

    // ---- Saving, printing, import, cashier ----
    // Checks the bill and stores it as one unit of work; true once it is
    // committed (the page then holds the stored bill's identifier and shows
    // the code it was stored under).
    bool SaveBill();
    void OnButtonSaveNew();
    void OnButtonHistory();
    // Saves, then prints (2) or previews (4) the stored bill.
    void PreparePrint(int kind);
    void OnButtonImport();
    void OnButtonAlipay();
    // A link of the page's balloon: "我知道了" dismisses the save hint.
    int OnTipLink(const QString& msg);
    // The settings file and key of this page's save hint.
    [[nodiscard]] QString HintIniPath() const;
    [[nodiscard]] QString HintKey() const;

signals:
    // Asks the container to show one of its pages: (1, -1) the bill list.
    void ContentRequested(int kind, int id);

public slots:
    // The grid's notifications.
    void OnGridLeaveCell(int col, int row, int newCol, int newRow);
    void OnGridKeyUp(int vk);
    void OnGridClick(int col, int row);
    void OnGridDblClick(int col, int row);
    void OnRowMenu(int col, int row);
    void OnGridScrolled();
    // The product drop-down's records "%s,%s,%s,%s~" (second field the name).
    void OnProductsPicked(const QString& records);
    void OnDateChanged();
    void OnClear();
    // The keys to the partner, where a bill starts.
    void FocusPartner();
    void OnRowCommand(int kind);

protected:
    // The page itself never keeps the keys: they go to the partner edit,
    // where a bill starts.
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab and Shift+Tab run round the page's own stops (BillPageLayout::
    // TabStops) and never leave the page.
    bool focusNextPrevChild(bool next) override;

private:
    void CreateControls();
    void InitGrid();
    void InitSkin();
    void LayoutControls();
    [[nodiscard]] BillPageWidgets HeadAndFoot() const;
    void PrepareNewBill();
    void LoadBill();
    void StartSelectTimer();
    void OnSelectTimer();

    // Cell access on the item grid.
    [[nodiscard]] QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);
    [[nodiscard]] double CellNumber(int col, int row) const;
    [[nodiscard]] int Rows() const;
    void SetRows(int rows);
    void ActiveCell(int* col, int* row) const;
    // Moves the active cell as the user does: the cell left is handled first.
    void MoveTo(int col, int row);
    [[nodiscard]] int FirstEditColumn() const;
    [[nodiscard]] bool IsBlank(int row) const;
    [[nodiscard]] bool HasProduct(int row) const;
    void EmptyRow(int row);
    void MoveRow(int from, int to);
    // Unit, price, a start quantity and its amount from another row of the
    // same product not stored yet.
    void CopyNewProductLine(int from, int row);
    [[nodiscard]] QString StartQuantity() const;
    [[nodiscard]] bool IsDefaultPartner(const QString& partner) const;
    [[nodiscard]] QString PartnerText() const;

    // Rounding to the settings' decimals: formatted and read back.
    [[nodiscard]] double RoundQty(double v) const;
    [[nodiscard]] double RoundPrice(double v) const;
    [[nodiscard]] double RoundMoney(double v) const;

    void ShowTip(int col, int row, const QString& text);
    // A balloon at a point of a widget for ms, the widget focused.
    void TipAt(QWidget* w, const QPoint& local, const QString& text, int ms = 3000);
    // Points at the row a failed store names by "code~name".
    void TipAtFailedLine(const QString& errText, const QString& text);
    bool StoreBill(const QString& partner, const QStringList& head, const BillLines& lines, bool newPartner);
    void OnQtyPriceChanged(int col, int row, bool leaving);
    void OnAmountChanged(int row, bool leaving);
    void OnDueEdited();
    void OnRateEdited();
    void OnPaidButton();
    void OnOutRadio();
    void OnReturnRadio();
    void OnGridKeyPreview(int vk, Qt::KeyboardModifiers mods, bool* consumed);
    void OnGridEnter();
    void OnGridArrow(Qt::Key key);
    bool OnEditKey(QWidget* edit, int key);
    // From the head into the grid: the first blank row's first editable cell.
    void EnterGrid();
    // The focus to the next (or previous) of the page's Tab stops.
    void MoveFocus(bool next);

    CQVMainServices& m_main;
    QString m_mode;
    QString m_billId;
    QString m_billCode;
    QString m_pickedText;
    QString m_lastNameLookup;
    QString m_prompt;
    QString m_curDate;
    QString m_preparedDate;
    QString m_preparedCode;
    // What the last save has to tell (see BillPageSave::ShowStoredCode).
    QString m_savedNote;
    // The partner the bill on the page is stored with; empty for a new bill.
    QString m_storedPartner;
    QDateTime m_dateValue;
    CSysBLL m_sysBll;
    int m_visibleRows = kMinRows;
    int m_gridWidth = 0;
    int m_lastMarkedRow = 1;
    bool m_modified = false;
    bool m_settingDate = false;
    QImage m_titleStrip;
    QTimer m_selectTimer;

    CSkinBtn* m_cashier = nullptr;
    CSkinBtn* m_import = nullptr;
    CSkinBtn* m_preview = nullptr;
    CSkinBtn* m_print = nullptr;
    CSkinBtn* m_bar[3] = {};
    CSkinBtn* m_title = nullptr;
    CSkinLabel* m_percent = nullptr;
    CSkinBtn* m_printOnSave = nullptr;
    CSkinLabel* m_rateLabel = nullptr;
    CSkinBtn* m_history = nullptr;
    CSkinLabel* m_remarkLabel = nullptr;
    CSkinLabel* m_codeLabel = nullptr;
    CSkinLabel* m_code = nullptr;
    CSkinLabel* m_dueLabel = nullptr;
    CSkinLabel* m_dateLabel = nullptr;
    CSkinLabel* m_partnerLabel = nullptr;
    CSkinBtn* m_paidButton = nullptr;
    CSkinEdit* m_remark = nullptr;
    CNumEdit* m_paid = nullptr;
    CNumEdit* m_rate = nullptr;
    CNumEdit* m_due = nullptr;
    CSkinEdit* m_partner = nullptr;
    QDateEdit* m_date = nullptr;
    CSkinBtn* m_partnerDrop = nullptr;
    CSkinBtn* m_clear = nullptr;
    CSkinBtn* m_saveNew = nullptr;
    CGrapRadioBox* m_out = nullptr;
    CGrapRadioBox* m_return = nullptr;
    CSpreadGrid* m_grid = nullptr;
    CSpreadGrid* m_totals = nullptr;
    QPointer<CProductMultiSelDlg> m_productList;
    QPointer<CCompanyPickerDlg> m_partnerList;
    CBalloonTip* m_tip = nullptr;
};
