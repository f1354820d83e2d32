#pragma once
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
class CCompanyPickerDlg;
class CGrapRadioBox;
class CNumEdit;
class CProductMultiSelDlg;
class CQVMainServices;
class CSizeListDlg;
class CSkinBtn;
class CSkinMenu;
class CSkinEdit;
class CSkinLabel;
class CStyleColorSelDlg;
class C_Grid;
class QDateEdit;

// The entry page of one clothing-trade sale ("销售") or purchase ("进货")
// bill: each grid row names a product, one of its styles and a colour, and
// holds one quantity per size of the style; the row's quantity and amount
// follow from them, the totals row and the bill total from the rows.
//
// Grid rows 0 and 1 are the header (row 1 shows the size names of the
// active row), the last row is the locked totals row "合计".
class CClthBillDlg : public QWidget {
    Q_OBJECT
public:
    enum Column {
        kColNo = 0,
        kColCode = 1,
        kColName = 2,
        kColStyle = 3,
        kColColour = 4,
        kColFirstSize = 5,
        kColLastSize = 54,
        kColId = 55,
        kColFoundCode = 56,
        kColLastName = 57,
        kColLastStyle = 58,
        kColSizeList = 61,
        // The sizes the size list editor added to the row's list beyond its
        // style's, as a size list.
        kColAddedSizes = 62,
        kColDefaultPrice = 64,
        kColRetailCopy = 65,
        kColWholesaleCopy = 66,
        kColAmountCopy = 67,
        kColStock = 68,
        kColStyled = 69,
        kColLastHidden = 70,
        kColUnit = 71,
        kColQty = 72,
        kColPrice = 73,
        kColRetail = 74,
        kColWholesale = 75,
        kColAmount = 76,
        kColRemark = 77,
        kColCount = 78,
    };
    enum Control {
        kIdTitle = 2182,
        kIdCodeLabel = 2084,
        kIdCode = 2083,
        kIdHistory = 1530,
        kIdOut = 1544,
        kIdReturn = 1633,
        kIdPartnerLabel = 2085,
        kIdPartner = 2086,
        kIdPartnerDrop = 2087,
        kIdDateLabel = 2088,
        kIdDate = 2089,
        kIdGrid = 1563,
        kIdRemarkLabel = 2095,
        kIdRemark = 2094,
        kIdDueLabel = 2096,
        kIdDue = 2097,
        kIdRateLabel = 2100,
        kIdRate = 2101,
        kIdPercent = 2104,
        kIdPaidButton = 2098,
        kIdPaid = 2099,
        kIdCashier = 2552,
        kIdSaveNew = 2102,
        kIdPrint = 2208,
        kIdPreview = 1587,
        kIdClear = 2103,
        kIdPrintOnSave = 2090,
    };
    static constexpr int kHeaderRows = 2;
    static constexpr int kStartRows = 11;
    static constexpr int kShownSizes = 5;
    static constexpr int kSizeWidth = 40;
    static constexpr int kNameWidth = 150;
    static constexpr int kCodeWidth = 90;
    static constexpr int kStyleWidth = 100;
    static constexpr int kRemarkWidth = 50;
    static constexpr int kClearedSizeWidth = 50;
    static constexpr unsigned kMarkBack = 0xFFEBE1;
    static constexpr unsigned kTotalsBack = 0xF0F0F0;
    // The row menu's commands.
    enum RowCommand {
        kCmdCopyRow = 1031,
        kCmdDeleteRow = 1032,
        kCmdInsertRow = 1033,
        kCmdEditSizes = 1034,
    };
    // How long after a picker or row operation the edited cell is resumed.
    static constexpr int kResumeEditMs = 100;

    // mode: "销售" or "进货".
    CClthBillDlg(CQVMainServices& main, const QString& mode, QWidget* parent = nullptr);
    ~CClthBillDlg() override;

    // ---- the bill ----
    void NewBillCode(const QDateTime& date);
    // A new bill when the identifier is empty or "0"; a saved one is read
    // by the bill loader.
    void PrepareBill();
    void SetBillID(const QString& id) { m_billId = id; }
    [[nodiscard]] const QString& BillID() const { return m_billId; }
    [[nodiscard]] const QString& BillCode() const { return m_billCode; }
    [[nodiscard]] const QString& Mode() const { return m_mode; }
    [[nodiscard]] bool IsSale() const { return m_mode == QStringLiteral("销售"); }
    [[nodiscard]] bool IsPurchase() const { return m_mode == QStringLiteral("进货"); }
    [[nodiscard]] bool IsReturn() const;
    [[nodiscard]] int LockMark() const { return m_lockMark; }
    [[nodiscard]] int SaveContinue() const { return m_saveContinue; }

    // ---- the grid ----
    [[nodiscard]] C_Grid* Grid() const { return m_grid; }
    [[nodiscard]] CBalloonTip* Tip() const { return m_tip; }
    [[nodiscard]] QDateEdit* DatePicker() const { return m_date; }
    [[nodiscard]] int ActiveRow() const { return m_activeRow; }
    [[nodiscard]] int VisibleSizeColumns() const { return m_sizeColumns; }
    void InitGrid();
    void NumberRows();
    [[nodiscard]] int CountItemRows() const;
    // Lines typed into a new bill that no save has stored yet: closing the
    // page asks before they go.
    [[nodiscard]] bool HoldsTypedLines() const;
    void MarkActiveRow(int row);
    void ClearGrid();
    void SetSizeColumns(int row, const QString& sizeList);
    [[nodiscard]] int CountSizeColumns() const;
    void ShowRowSizeCaptions(int row);
    void UpdateRowLocks(int row, int flag = 1);
    void ApplyStyleChange(int row, const QString& style);
    void SumColumn(int col);
    void SumBillAmount();
    void ShowCellTip(int row, int col, const QString& text);
    [[nodiscard]] bool ValidateRows();
    // The row's colour one of the shop's and its sizes with a quantity the
    // row's; else a tip at the cell at fault and false.
    [[nodiscard]] bool KnownVariant(int row, const QString& safeName);

    // ---- saving, loading, printing ----
    // Checks the bill and stores it as one unit of work; true once it is
    // committed (the page then holds the stored bill's identifier and shows
    // the code it was stored under).
    bool SaveBill();
    // The saved bill named by the identifier, into a cleared page.
    void LoadBill();
    void LoadItemSizes(int row, const QString& billCode, const QString& itemId, const QString& productId);
    // Saves (unless the bill is locked), then prints (2) or previews (4).
    void PreparePrint(int mode);
    void OnButtonSaveNew();
    void OnButtonCashier();
    // The size quantities of a row as the store takes them:
    // style|colour|size|quantity|... over every shown size of its list.
    [[nodiscard]] QString VariantText(int row) const;

    // ---- rows ----
    bool LookupRowProduct(bool refresh);
    void ShowStockLine(int row);
    // The size list of a style: its sizes, else the five default ones.
    [[nodiscard]] QString StyleSizeList(const QString& style);

    // ---- pop-ups ----
    // The partner list under the partner edit, filtered by key.
    void ShowPartnerPicker(const QString& key);
    void ShowProductPicker(const QString& text, int row, int col);
    void ShowStyleColorPicker(int mode, const QString& text, int row);
    void HidePickers();
    // The size list editor over the row; a row without product or style
    // gets a tip instead.
    void OpenSizeListEditor(int row);
    // Each null until first used.
    [[nodiscard]] CProductMultiSelDlg* ProductPicker() const;
    [[nodiscard]] CCompanyPickerDlg* PartnerPicker() const;
    [[nodiscard]] CStyleColorSelDlg* StyleColourPicker() const;
    [[nodiscard]] CSizeListDlg* SizeEditor() const;

    // ---- row menu ----
    // The grid row under the mouse pointer: 1 over the header, the totals
    // row below the last shown row.
    [[nodiscard]] int RowAtCursor() const;
    [[nodiscard]] int RowAtScreenY(int screenY) const;
    void BuildRowMenu(CSkinMenu& menu) const;
    void OnRowCommand(int command);

    // ---- keyboard ----
    // Enter in the grid: a picker's entry first, then on to the next cell.
    void GridEnter();
    // The edited cell made current again with the caret at its end, shortly
    // after an operation that may have taken the focus from it.
    void StartResumeEdit() { m_resumeEdit.start(); }
    [[nodiscard]] bool ResumeEditPending() const { return m_resumeEdit.isActive(); }
    void ResumeEdit();

public slots:
    // The grid's notifications (the grid raises them for the user's moves
    // and typing; tests call them as the grid does).
    void OnGridRowEntered(int row);
    void OnGridLeaveCell(int row, int col, int newRow, int newCol, bool* cancel);
    void OnGridCellChange(int row, int col);
    void OnGridComboChosen(int col);
    void OnGridKey(int key, int shift);
    void OnDateChange();
    void OnAmountAfterDiscountChange();
    void OnDiscountRateChange();
    void OnClear();
    void OnOutRadio();
    void OnReturnRadio();
    void OnPayInFull();
    void OnStyleColorChosen(int mode, const QString& name);
    // The product pop-up's records "%s,%s,%s,%s~" (the second field the
    // name), one row each.
    void OnProductsPicked(const QString& records);
    // The editor's answer "S|M|L|3|5": the new list, the row, the column.
    void OnSizesEdited(const QString& text);
    void OnGridCellAction(int row, int col);
    void OnGridDblClick();
    void OnGridEditStarted();
    void OnGridMouseUp(int button, int shift, int x, int y);
    void OnGridKeyPreview(int vk, int shift, bool* consumed);

signals:
    // Asks the container to show one of its pages: (1, -1) the bill list.
    void ContentRequested(int kind, int id);

protected:
    // The page itself never keeps the keys: they go to the partner edit,
    // where a bill starts.
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab and Shift+Tab run round the page's own stops (BillPageLayout::
    // TabStops) and never leave the page.
    bool focusNextPrevChild(bool next) override;

private:
    void WatchKeys();
    bool StoreBill(const QString& partner, const QStringList& head, const BillLines& lines, bool newPartner);
    // Points at the row a failed store names by "code~name"; false when no
    // row has either.
    bool TipAtFailedLine(const QString& errText);
    void TipAt(QWidget* w, const QPoint& local, const QString& text, int ms = 3000);
    // A key typed into one of the page's controls; true when it is taken.
    bool OnControlKey(QWidget* control, int key);
    // The wheel turns the open list rather than what is under the pointer.
    bool ForwardWheel(QEvent* event);
    // Moves the current cell as the user does: the cell left is checked
    // first and may keep the caret.
    void GoToCell(int row, int col);
    // From the head into the grid: the first empty row's first item cell.
    void EnterGrid();
    [[nodiscard]] int FirstItemColumn() const;
    void CreateControls();
    void SetCaptions();
    void LayoutControls();
    [[nodiscard]] BillPageWidgets HeadAndFoot() const;
    void SetUpColumn(int col, const QString& header, int width, int maxLength, int kind, int align);
    void SizeColumnSettings(int col);
    // The name column takes the width the other columns leave, so the grid
    // reaches the page's right edge however wide the page is; on a narrow
    // page it gives way first, then code, style, colour and remark
    // (BillPageLayout::FitColumns).
    void FitNameColumn();
    // The width one of those four has where there is room; -1 for others.
    [[nodiscard]] int DesignWidth(int col) const;
    void FillStyleColorLists();
    void FillPickedProducts(const QString& records);
    void RecalcPriceOrAmount(int row, int col);
    void SizeCellChanged(int row, int col);
    void CheckRange(int row, int col, double value, double low, double high, const QString& text, bool* cancel);
    // Walk-in and wholesale customers, the prompt and nothing pay in full.
    [[nodiscard]] bool IsDefaultPartner(const QString& partner) const;
    [[nodiscard]] QString PartnerText() const;

    [[nodiscard]] QString Cell(int row, int col) const;
    void SetCell(int row, int col, const QString& text);
    [[nodiscard]] double Number(int row, int col) const;
    [[nodiscard]] int Rows() const;
    [[nodiscard]] int TotalsRow() const { return Rows() - 1; }
    [[nodiscard]] bool IsBodyRow(int row) const { return row >= kHeaderRows && row < TotalsRow(); }
    [[nodiscard]] bool IsSizeColumn(int col) const { return col >= kColFirstSize && col <= kColLastSize; }
    [[nodiscard]] QString Qty(double v) const;
    [[nodiscard]] QString Price(double v) const;
    [[nodiscard]] QString Money(double v) const;
    void EmptyCells(int row, int fromCol, int toCol);

    CQVMainServices& m_main;
    QString m_mode;
    QString m_billId;
    QString m_billCode;
    // What the last save has to tell (see BillPageSave::ShowStoredCode).
    QString m_savedNote;
    // The partner the bill on the page is stored with; empty for a new bill.
    QString m_storedPartner;
    QString m_prompt;
    QString m_codeMonthDate;
    QString m_startDate;
    QString m_startCode;
    QString m_lastCellKey;
    QDateTime m_billDate;
    CSysBLL m_sysBll;
    int m_lockMark = 0;
    int m_activeRow = kHeaderRows;
    int m_sizeColumns = kShownSizes;
    int m_filling = 0;
    bool m_fittingColumns = false;
    int m_saveContinue = 0;
    int m_productCount = 0;
    int m_styleCount = 0;
    int m_colourCount = 0;
    bool m_settingDate = false;
    QImage m_titleStrip;
    QTimer m_resumeEdit;

    CSkinBtn* m_title = nullptr;
    CSkinLabel* m_codeLabel = nullptr;
    CSkinLabel* m_code = nullptr;
    CSkinBtn* m_history = nullptr;
    CGrapRadioBox* m_out = nullptr;
    CGrapRadioBox* m_return = nullptr;
    CSkinLabel* m_partnerLabel = nullptr;
    CSkinEdit* m_partner = nullptr;
    CSkinBtn* m_partnerDrop = nullptr;
    CSkinLabel* m_dateLabel = nullptr;
    QDateEdit* m_date = nullptr;
    C_Grid* m_grid = nullptr;
    CSkinLabel* m_remarkLabel = nullptr;
    CSkinEdit* m_remark = nullptr;
    CSkinLabel* m_dueLabel = nullptr;
    CNumEdit* m_due = nullptr;
    CSkinLabel* m_rateLabel = nullptr;
    CNumEdit* m_rate = nullptr;
    CSkinLabel* m_percent = nullptr;
    CSkinBtn* m_paidButton = nullptr;
    CNumEdit* m_paid = nullptr;
    CSkinBtn* m_cashier = nullptr;
    CSkinBtn* m_saveNew = nullptr;
    CSkinBtn* m_print = nullptr;
    CSkinBtn* m_preview = nullptr;
    CSkinBtn* m_clear = nullptr;
    CSkinBtn* m_printOnSave = nullptr;
    CBalloonTip* m_tip = nullptr;
    QPointer<CProductMultiSelDlg> m_productPicker;
    QPointer<CCompanyPickerDlg> m_partnerPicker;
    QPointer<CSizeListDlg> m_sizeEditor;
    QPointer<CStyleColorSelDlg> m_styleColourPicker;
};
