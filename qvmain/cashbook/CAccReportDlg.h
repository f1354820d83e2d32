#pragma once
#include <QImage>
#include <QString>
#include <QWidget>

class CAccItemListDlg;
class CBalloonTip;
class CGrapRadioBox;
class CMSChart;
class CPeriodRow;
class CQVMainServices;
class CQueryCondListDlg;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;
class ExportUi;

// The fund statistics report "资金统计报告": the journal summed per income
// and expense item over a period with a totals row (view 1), the rows
// behind one item (view 2, optionally grouped under header and subtotal
// rows), and for one kind a bar or pie chart of the largest items. Both
// lists export to Excel and print through the print templates. Reads only.
class CAccReportDlg : public QWidget {
    Q_OBJECT
public:
    enum View { kSummary = 1, kDetail = 2 };
    // Summary columns.
    enum SumCol { kColName = 1, kColIn = 2, kColOut = 3, kColBalance = 4, kColKind = 5, kColButton = 10 };
    // Detail columns.
    enum DetailCol {
        kColDate = 1,
        kColBill = 2,
        kColDesc = 3,
        kColCompany = 4,
        kColItem = 5,
        kColAmount = 6,
        kColItemType = 7,
        kColAccountType = 8,
        kColAccountId = 9
    };
    static constexpr int kCols = 10;
    static constexpr int kGridTop = 80;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kRowHeight = 23;
    enum Id {
        kIdTitle = 1192,
        kIdKind = 1915,
        kIdKindDrop = 1916,
        kIdItem = 1917,
        kIdItemDrop = 1918,
        kIdQuery = 1929,
        kIdBack = 1914,
        kIdExport = 1927,
        kIdPrint = 1925,
        kIdPreview = 1926,
        kIdChartMode = 1928,
        kIdGridMode = 1530,
        kIdBar = 1544,
        kIdPie = 1633,
        kIdTopEdit = 1930,
        kIdTopDrop = 1931,
    };

    explicit CAccReportDlg(CQVMainServices& main, QWidget* parent = nullptr);
    ~CAccReportDlg() override;

    // 统计: the current view for the kind, item and period.
    void RunReport();
    // 明细 (or a double click) on a summary row.
    void OpenDetail(int row);
    // 返回.
    void BackToSummary();
    // The kind list's choice: the kind, "全部项目", the group setting again
    // and a run.
    void ChooseKind(const QString& kind);
    // Between the table and the chart view.
    void ToggleChartView();
    // 0 the bar chart, 1 the pie chart; runs the report.
    void ChooseChartType(int type);
    // The top-N list's choice; runs the report.
    void ChooseTopN(int count);
    // mode: PrintTemplateRequest::kModePrint or kModePreview.
    void PrintReport(int mode);
    void OnExport();
    // [QUERYALLACC] SHOWACCGROUPDATA of QVMain.ini: "1" sets the flag; any
    // other value leaves it.
    void ReadGroupSetting();

    void SetExportUi(ExportUi* ui) { m_exportUi = ui; }
    [[nodiscard]] QWidget* Control(int id) const;
    [[nodiscard]] CSpreadGrid* Grid() const { return m_grid; }
    [[nodiscard]] CMSChart* Chart() const { return m_chart; }
    [[nodiscard]] CPeriodRow* Period() const { return m_period; }
    [[nodiscard]] CSkinEdit* KindEdit() const { return m_kindEdit; }
    [[nodiscard]] CSkinEdit* ItemEdit() const { return m_itemEdit; }
    [[nodiscard]] const CBalloonTip& Tip() const { return *m_tip; }
    [[nodiscard]] QString TitleText() const;
    [[nodiscard]] int CurrentView() const { return m_nView; }
    [[nodiscard]] bool ChartView() const { return m_bChartView; }
    [[nodiscard]] bool GroupDetail() const { return m_bGroupDetail; }
    [[nodiscard]] int ResultCount() const { return m_nResultCount; }
    [[nodiscard]] int PrintCount() const { return m_nPrintCount; }
    [[nodiscard]] int VisibleRows() const { return m_nVisibleRows; }
    // Null until first used.
    [[nodiscard]] CQueryCondListDlg* CondList() const { return m_condList; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void LayOut();
    void SetupGrid();
    // "合计" on the totals row and 1, 2, 3 ... below it, down to the last
    // row: after every change of the row count (a fill, a new size).
    void NumberRows();
    void FillSummary();
    void FillDetail();
    // The grid holds the row (grown ahead of need while filling).
    void EnsureRow(int row);
    // After a fill: count items read, each taking rowsPerItem rows at most
    // (its header and subtotal with them), the last row written lastRow.
    void FitRows(int count, int rowsPerItem, int lastRow);
    void DrawChart();
    void Highlight();
    void MoveRow(int step);
    void ShowChartSwitch();
    void OpenKindList();
    void OpenItemList();
    void OpenTopList();
    void HidePopups();
    [[nodiscard]] QString KindFilter() const;
    [[nodiscard]] QString ItemFilter() const;
    [[nodiscard]] QString Money(double value) const;
    [[nodiscard]] QString FromText() const;
    [[nodiscard]] QString ToText() const;

    CQVMainServices* m_pMainDlg;
    ExportUi* m_exportUi;
    int m_nView = kSummary;
    bool m_bChartView = false;
    int m_nChartType = 0;
    bool m_bGroupDetail = false;
    int m_nTopN = 5;
    QString m_strKind;
    QString m_strItem;
    int m_nVisibleRows = 16;
    int m_nDataRows = 0;
    int m_nResultCount = 0;
    int m_nRememberedRow = 0;
    int m_nPrintCount = 1;
    int m_nExportLeft = 10;

    CSkinBtn* m_title = nullptr;
    CSkinEdit* m_kindEdit = nullptr;
    CSkinBtn* m_kindDrop = nullptr;
    CSkinEdit* m_itemEdit = nullptr;
    CSkinBtn* m_itemDrop = nullptr;
    CPeriodRow* m_period = nullptr;
    CSkinBtn* m_query = nullptr;
    CSkinBtn* m_back = nullptr;
    CSkinBtn* m_export = nullptr;
    CSkinBtn* m_print = nullptr;
    CSkinBtn* m_preview = nullptr;
    CSkinBtn* m_chartMode = nullptr;
    CSkinBtn* m_gridMode = nullptr;
    CSpreadGrid* m_grid = nullptr;
    CSkinBtn* m_barUp = nullptr;
    CSkinBtn* m_bar = nullptr;
    CSkinBtn* m_barDown = nullptr;
    CMSChart* m_chart = nullptr;
    CGrapRadioBox* m_barChart = nullptr;
    CGrapRadioBox* m_pieChart = nullptr;
    CSkinLabel* m_topLabel = nullptr;
    CSkinEdit* m_topEdit = nullptr;
    CSkinBtn* m_topDrop = nullptr;
    CSkinLabel* m_topTail = nullptr;
    CBalloonTip* m_tip = nullptr;
    CQueryCondListDlg* m_condList = nullptr;
    CAccItemListDlg* m_itemList = nullptr;
    QImage m_childTitle;
};
