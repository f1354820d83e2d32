#pragma once
#include "CashbookKeys.h"

#include <CAccountBLL.h>
#include <CSysBLL.h>

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QWidget>

class CAccItemListDlg;
class ExportUi;
class CBalloonTip;
class CCompanyPickerDlg;
class CGrapRadioBox;
class CMSChart;
class CQVMainServices;
class CQueryCondListDlg;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;
class QDateEdit;

// The journal page "资金流水": every movement of money in a period, opened
// by the balance carried into it, with a running balance down the rows and
// the totals in row 1; or, in place of the grid, a bar or pie chart of the
// period's expenses per item. The inline entry row (记收入 / 记支出) records
// and modifies the user's own entries (kind 3) without a dialog.
//
// Grid rows: 1 totals, 2 the opening balance "期初结存", records from row 3
// in the order of the query. Hidden columns 9 to 11 hold what a record row
// stands for (AccountID, ProjectType, AccountType), for the row actions.
class CAccFlowDlg : public QWidget {
    Q_OBJECT
public:
    // Grid columns.
    enum Column {
        kColDate = 1,
        kColCode = 2,
        kColDesc = 3,
        kColPartner = 4,
        kColItem = 5,
        kColIncome = 6,
        kColExpense = 7,
        kColBalance = 8,
        kColId = 9,
        kColProjectType = 10,
        kColAccountType = 11,
        kColDelete = 12,
        kColModify = 13,
        kColCount = 13,
    };
    static constexpr int kTotalsRow = 1;
    static constexpr int kOpeningRow = 2;
    static constexpr int kFirstRecordRow = 3;
    // The summary view's command: no control offers it.
    static constexpr int kCmdToggleDetail = 1635;

    explicit CAccFlowDlg(CQVMainServices& main, QWidget* parent = nullptr);
    ~CAccFlowDlg() override;

    // ---- Journal ----
    // Fills the grid for the period and, in chart view, redraws the chart.
    void OnButtonQuery();
    void FillJournal(const QDateTime& start, const QDateTime& end, bool detailed);
    // Expense chart of the period: CMSChart::kBar2d or kPie2d.
    void DrawChart(int chartType);
    void ToggleChartView();
    void ToggleDetailView();
    // Page commands by their number (the summary view's 1635).
    void OnCommand(int id);
    void SetPieChart(bool pie);
    // The period; each clamps as the pickers do and labels it "自定义".
    void SetPeriodStart(const QDateTime& start);
    void SetPeriodEnd(const QDateTime& end);
    void HidePopups();

    // ---- Entry row ----
    void OnButtonIncome();
    void OnButtonExpense();
    void OnButtonSaveEntry();
    void OnButtonCancelEntry();
    void OnButtonPickItem();
    void OnButtonPickPartner();
    // The modify path of a grid record of the user's own kind (3): opens the
    // row with the record's values. False when the row is no such record or
    // the operator lacks the right (a balloon says so).
    bool ModifyEntryFromRow(int row);

    // ---- Row actions, print and export ----
    // Opens what the active row stands for (修改, double click, 1047).
    void OnGridCommand();
    // Deletes what the active row stands for (删除, 1048).
    void OnButtonDelete();
    void OnGridDblClk(int col, int row);
    // A button cell released: 12 deletes, 13 opens.
    void OnGridButtonUp(int col, int row);
    // A balloon at the cell, then column 1 of the row active.
    void ShowRowTip(const QString& text, int col, int row);
    // Print mode 2 print, 4 preview (1 and 3 the designer's own).
    void PreparePrint(int mode);
    void OnButtonPrint();
    void OnButtonPreview();
    // Commands 1066 to 1069.
    void OnPrintCommand(int id);
    void OnButtonExport();
    // The export's dialogs (the standard ones unless a test sets its own).
    void SetExportUi(ExportUi* ui) { m_exportUi = ui; }
    [[nodiscard]] int PrintPages() const { return m_nPrintPages; }

    // ---- What the page shows, for the row actions and the tests ----
    [[nodiscard]] CSpreadGrid* Grid() const { return m_grid; }
    [[nodiscard]] CMSChart* Chart() const { return m_chart; }
    [[nodiscard]] CBalloonTip* Tip() const { return m_tip; }
    [[nodiscard]] QString CellText(int col, int row) const;
    [[nodiscard]] int UsedRows() const { return m_nUsedRows; }
    [[nodiscard]] int VisibleRows() const { return m_nVisibleRows; }
    [[nodiscard]] bool IsChartView() const { return m_bChartView; }
    [[nodiscard]] bool IsPieChart() const { return m_bPieChart; }
    [[nodiscard]] bool IsDetailed() const { return m_bDetailed; }
    [[nodiscard]] bool IsEntryRowPlaced() const { return m_bEntryPlaced; }
    [[nodiscard]] int EditingId() const { return m_nEditingId; }
    [[nodiscard]] QString EntryKind() const { return m_strKind; }
    [[nodiscard]] QDateTime PeriodStart() const { return m_tmStart; }
    [[nodiscard]] QDateTime PeriodEnd() const { return m_tmEnd; }
    [[nodiscard]] QDateTime EntryDate() const { return m_tmEntryDate; }
    [[nodiscard]] QString PeriodLabel() const;
    [[nodiscard]] QString ErrorText() const { return m_strErr; }
    [[nodiscard]] int ChartPoints() const { return m_nChartPoints; }
    [[nodiscard]] QDateEdit* StartPicker() const { return m_dtpStart; }
    [[nodiscard]] QDateEdit* EndPicker() const { return m_dtpEnd; }
    [[nodiscard]] QDateEdit* EntryDatePicker() const { return m_dtpEntry; }
    [[nodiscard]] CSkinEdit* ItemEdit() const { return m_edItem; }
    [[nodiscard]] CSkinEdit* AmountEdit() const { return m_edAmount; }
    [[nodiscard]] CSkinEdit* PartnerEdit() const { return m_edPartner; }
    [[nodiscard]] CSkinEdit* NoteEdit() const { return m_edNote; }
    [[nodiscard]] CSkinBtn* PrintButton() const { return m_btnPrint; }
    [[nodiscard]] CSkinBtn* PreviewButton() const { return m_btnPreview; }
    [[nodiscard]] CSkinBtn* ExportButton() const { return m_btnExport; }
    [[nodiscard]] CQueryCondListDlg* PeriodList() const { return m_periodList; }
    [[nodiscard]] CAccItemListDlg* ItemList() const { return m_itemList; }
    [[nodiscard]] CCompanyPickerDlg* PartnerPicker() const { return m_partnerPicker; }

    // The chart label of an item name: "[name]", cut to six characters and
    // "...]" from seven on.
    [[nodiscard]] static QString ChartLabel(const QString& itemName);
    // The data-point label format: "0." and a "0" per money decimal.
    [[nodiscard]] static QString ChartValueFormat(int decimals);
    // The period-picker clamp: before 1970 now, a year before 2000
    // 1999-12-31 00:00.
    [[nodiscard]] static QDateTime ClampDate(const QDateTime& date, const QDateTime& now);

signals:
    // The store of an entry ran (for whoever shows the journal elsewhere).
    void EntrySaved();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildEntryRow();
    void InitJournalGrid();
    void LayoutPage(bool gridShown, bool entryOpen);
    void LayoutEntryRow();
    void ApplyRights(bool entryShown);
    void SetGridRowCount(int rows);
    // The grid holds the row (grown ahead of need), only the new rows numbered.
    void EnsureGridRow(int row);
    // The steps of FillJournal: the opening balance read and shown, the
    // period's rows with their running figures, the totals row.
    struct JournalRunning;
    [[nodiscard]] QString JournalOpening(const QString& startText);
    void ShowJournalOpening(const QString& startText, const QString& opening);
    int FillJournalRows(CppSQLite3Query& q, JournalRunning& running);
    void NumberRows(int from, int to);
    void OnGridActiveCell();
    void MoveGridRow(int step);
    void PushDates();
    void OnStartDateChange();
    void OnEndDateChange();
    void OnPeriodList();
    [[nodiscard]] bool PeriodListWriting() const;
    void OnEntryDateChange();
    void StartNewEntry(const QString& kind);
    void OpenEntryRow(const QDateTime& date, const QString& amount, const QString& item, const QString& partner,
                      const QString& note);
    void SetEntryKind(const QString& kind);
    void SetToolbarEnabled(bool on);
    int InsertEntry(const QString& amount, const QString& partner, const QString& item, const QString& note,
                    const QString& kind);
    int UpdateEntry(int id, const QString& amount, const QString& partner, const QString& item,
                    const QString& note, const QString& kind);
    void ShowEntryTip(QWidget* field, const QString& text);
    void RefreshAfterChange();
    [[nodiscard]] bool HandleEnter(QWidget* focus);
    [[nodiscard]] QDateTime Now() const;
    void ConnectRowActions();
    // The commands of the row actions, print and export; false for others.
    bool OnActionCommand(int id);
    void OpenBillRow(int row, bool sale);
    void OpenRecPayRow(int row, bool receipt);
    void OpenOwnEntryRow(int row);
    // One unit of work around the delete; the business text on failure.
    [[nodiscard]] bool RunDelete(int id, int projectType, bool income);
    void RefreshAfterDelete(int col, int row);
    // A sale or purchase row of the summary view: the day's booking total,
    // whose identifier is no bill.
    [[nodiscard]] bool IsDayTotalRow(int row) const;

    CQVMainServices& m_main;
    const CashbookKeys m_keys;
    CSysBLL m_sysBll;
    CAccountBLL m_accBll;

    QDateTime m_tmStart;
    QDateTime m_tmEnd;
    QString m_strErr;
    bool m_bChartView = false;
    bool m_bPieChart = false;
    bool m_bDetailed = true;
    int m_nVisibleRows = 15;
    int m_nUsedRows = 0;
    int m_nActiveRow = 1;
    int m_nActiveCol = 1;
    int m_nChartPoints = 0;
    bool m_bSettingDates = false;
    // Print state kept while the page is open.
    int m_nPrintPages = 1;
    long m_nPrintCount = 20;
    ExportUi* m_exportUi = nullptr;

    // Entry row.
    bool m_bEntryRequested = false;
    bool m_bEntryPlaced = false;
    QString m_strKind;
    bool m_bIncome = false;
    int m_nEditingId = 0;
    QString m_strEditedCode;
    QDateTime m_tmEntryDate;
    QString m_strPartnerPrompt;
    QString m_strItemPrompt;

    QImage m_bmpTitle;
    QImage m_bmpLine;
    QImage m_bmpBottom;

    CSkinBtn* m_btnTitle = nullptr;
    CSkinEdit* m_edPeriod = nullptr;
    CSkinBtn* m_btnPeriod = nullptr;
    QDateEdit* m_dtpStart = nullptr;
    CSkinLabel* m_lblTo = nullptr;
    QDateEdit* m_dtpEnd = nullptr;
    CSkinBtn* m_btnQuery = nullptr;
    CSkinBtn* m_btnIncome = nullptr;
    CSkinBtn* m_btnExpense = nullptr;
    CSkinBtn* m_btnExport = nullptr;
    CSkinBtn* m_btnPrint = nullptr;
    CSkinBtn* m_btnPreview = nullptr;
    CSkinBtn* m_btnGridView = nullptr;
    CSkinBtn* m_btnChartView = nullptr;
    CSpreadGrid* m_grid = nullptr;
    CSkinBtn* m_barTop = nullptr;
    CSkinBtn* m_barMiddle = nullptr;
    CSkinBtn* m_barBottom = nullptr;
    CMSChart* m_chart = nullptr;
    CGrapRadioBox* m_rdoBar = nullptr;
    CGrapRadioBox* m_rdoPie = nullptr;
    CSkinBtn* m_icoReport = nullptr;
    CSkinBtn* m_lnkReport = nullptr;
    CSkinBtn* m_icoItems = nullptr;
    CSkinBtn* m_lnkItems = nullptr;
    CSkinBtn* m_lblOther = nullptr;

    CSkinLabel* m_lblItem = nullptr;
    CSkinEdit* m_edItem = nullptr;
    CSkinBtn* m_btnItem = nullptr;
    CSkinLabel* m_lblAmount = nullptr;
    CSkinEdit* m_edAmount = nullptr;
    CSkinLabel* m_lblPartner = nullptr;
    CSkinEdit* m_edPartner = nullptr;
    CSkinBtn* m_btnPartner = nullptr;
    CSkinLabel* m_lblDate = nullptr;
    QDateEdit* m_dtpEntry = nullptr;
    CSkinLabel* m_lblNote = nullptr;
    CSkinEdit* m_edNote = nullptr;
    CSkinBtn* m_btnSave = nullptr;
    CSkinBtn* m_btnCancel = nullptr;

    CBalloonTip* m_tip = nullptr;
    CQueryCondListDlg* m_periodList = nullptr;  // the pop-ups are children of the page
    CCompanyPickerDlg* m_partnerPicker = nullptr;
    CAccItemListDlg* m_itemList = nullptr;
};
