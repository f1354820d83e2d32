#pragma once
#include "StockPageParts.h"

#include <CTaskProgressDlg.h>

#include <QDate>
#include <QImage>
#include <QString>
#include <QWidget>

class CBalloonTip;
class CGrapRadioBox;
class CMSChart;
class CPeriodRow;
class CProdTypeDropDlg;
class CProductMultiSelDlg;
class CQueryCondListDlg;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;
class CStockDetailDlg;
class ExportUi;
class QDateEdit;
struct StockReportFilter;
struct StockReportList;

// The stock statistics of a period: per product the opening stock, the
// goods taken in, the goods sent out at cost and the closing stock, as
// quantities and amounts, with the totals row; costs the ledger first when
// it holds uncosted rows, opens a product's ledger in the same container,
// charts the largest closing amounts, prints and exports.
class CStockReportDlg : public QWidget {
    Q_OBJECT
public:
    enum Col {
        kColCode = 1, kColName, kColUnit, kColPreCount, kColPreAmount, kColInCount, kColInAmount, kColOutCount,
        kColOutAmount, kColLastCount, kColLastAmount, kColId, kColButton, kColCount = kColButton
    };
    static constexpr int kRowHeight = 23;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kGridTop = 80;
    static constexpr int kFirstProductRow = 2;
    static constexpr int kHintMs = 5000;

    enum Id {
        kIdTitle = 1623,
        kIdCategoryDrop = 1587,
        kIdProductDrop = 1471,
        kIdRangeButton = 1506,
        kIdStat = 1064,
        kIdPrint = 1062,
        kIdPreview = 1530,
        kIdExport = 1909,
        kIdGridMode = 1192,
        kIdChartMode = 1193,
        kIdTopButton = 1519,
    };

    CStockReportDlg(CQVMainServices& main, CStockDetailDlg* ledger, QWidget* parent = nullptr);
    ~CStockReportDlg() override;

    // The 统计 action: costing when needed, then the grid (and the chart
    // in the chart view).
    void OnStatistics();
    void RunStatistics();
    // The grid's rows read on a worker behind the progress window; false
    // when cancelled, the list then emptied.
    bool FillGrid();
    // Fills the export copy as the grid is filled (no ids, no buttons): what
    // the export writes, which itself streams the rows without the copy.
    void FillExportGrid(CSpreadGrid* grid);
    // The tab shown again: rows costed since the last run would make the
    // figures stale, so the grid is emptied; then the hint.
    void Refresh();
    void OpenLedger();
    // mode: PrintTemplateRequest::kModePrint or kModePreview.
    void PrintReport(int mode);
    void OnExport();
    void ShowCellTip(const QString& text, int col, int row);
    void ShowStatHint();
    void HideTips();
    // Both header rows with each group title over its two columns, merged.
    void RestoreHeader();

    // The chart view (see CStockReportChart.cpp).
    void ToggleChartMode();
    void DrawChart(int topN, int chartType);
    void CountChartRows();
    void ChoosePie(bool pie);
    void OpenTopList();

    // The filters as the queries take them: "全部…" as none.
    [[nodiscard]] QString Keyword() const;
    [[nodiscard]] QString Category() const;
    [[nodiscard]] QString StartText() const;
    [[nodiscard]] QString EndText() const;

    void SetExportUi(ExportUi* ui) { m_exportUi = ui; }
    // Tests: how the grid's read runs (TaskOptions::cancelAt).
    void SetFillTaskOptions(const TaskOptions& options) { m_fillTask = options; }
    [[nodiscard]] CSpreadGrid* Grid() const { return m_grid; }
    [[nodiscard]] CSpreadGrid* ExportGrid() const { return m_exportGrid; }
    [[nodiscard]] CSkinBtn* Button(int id) const;
    [[nodiscard]] CSkinEdit* ProductEdit() const { return m_productEdit; }
    [[nodiscard]] CSkinEdit* CategoryEdit() const { return m_categoryEdit; }
    [[nodiscard]] CSkinEdit* TopEdit() const { return m_chartParts.count; }
    [[nodiscard]] QDateEdit* BeginPicker() const;
    [[nodiscard]] QDateEdit* EndPicker() const;
    [[nodiscard]] QString DateRange() const;
    [[nodiscard]] CBalloonTip* Tip() const { return m_tip; }
    [[nodiscard]] CBalloonTip* HintTip() const { return m_hint; }
    [[nodiscard]] CMSChart* Chart() const { return m_chartParts.chart; }
    [[nodiscard]] CQueryCondListDlg* CondList() const { return m_pCondList; }
    [[nodiscard]] bool HasData() const { return m_bHasData; }
    [[nodiscard]] bool ChartMode() const { return m_bChartMode; }
    [[nodiscard]] int ChartRows() const { return m_nChartRows; }
    [[nodiscard]] int TopN() const { return m_nTopN; }
    [[nodiscard]] int HighlightRow() const { return m_nSelRow; }
    [[nodiscard]] bool ScrollBarShown() const;
    [[nodiscard]] bool Costing() const { return m_bCosting; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The container's page switch: 1 the ledger.
    void SwitchPage(int page);

private:
    // The list emptied of stale figures, the outputs disabled until the
    // next run (m_nDataRows 0: no run since).
    void ClearList();
    void CreateControls();
    void CreateChartControls();
    void SetupGrid(CSpreadGrid* grid, bool withButtons);
    void SetColumnTypes(CSpreadGrid* grid);
    [[nodiscard]] StockReportFilter Filter() const;
    // A list read into a grid: its lines from the first product row on, the
    // totals row, the row numbers; with ids the 明细 buttons and what the
    // page keeps of the lines.
    void PutRows(CSpreadGrid* grid, StockReportList& list, bool withIds);
    void LayoutControls();
    void LayoutGrid();
    void ShowRightControls();
    void ShowScrollBar(bool shown);
    void Highlight(int row);
    void OnGridClick(int col, int row);
    void OnGridDblClick(int col, int row);
    void OnGridButton(int col, int row);
    void OnTopChosen();
    void OpenProductList(const QString& text);
    void OpenCategoryTree();
    void HideCategoryTree();
    void MoveActiveRow(int step);
    [[nodiscard]] int ChartType() const;

    CQVMainServices* m_pMainDlg;
    CStockDetailDlg* m_pLedgerPage;
    ExportUi* m_exportUi;

    QDate m_tmBegin, m_tmEnd;
    QString m_strProduct;
    int m_nDataRows = 0;
    int m_nMinRows = 15;
    bool m_bHasData = false;
    int m_nSelRow = 1;
    int m_nSelCol = 0;
    int m_nChartRows = 0;
    int m_nTopN = 5;
    bool m_bChartMode = false;
    bool m_bPie = false;
    bool m_bCosting = false;
    bool m_bFilling = false;
    TaskOptions m_fillTask;

    CSkinBtn* m_title = nullptr;
    CSkinEdit* m_categoryEdit = nullptr;
    CSkinBtn* m_categoryDrop = nullptr;
    CSkinEdit* m_productEdit = nullptr;
    CSkinBtn* m_productDrop = nullptr;
    CPeriodRow* m_period = nullptr;
    CSkinBtn* m_stat = nullptr;
    CSkinBtn* m_print = nullptr;
    CSkinBtn* m_preview = nullptr;
    CSkinBtn* m_export = nullptr;
    CSkinBtn* m_gridMode = nullptr;
    CSkinBtn* m_chartMode = nullptr;
    CSpreadGrid* m_grid = nullptr;
    CSpreadGrid* m_exportGrid = nullptr;
    CSkinBtn* m_barUp = nullptr;
    CSkinBtn* m_bar = nullptr;
    CSkinBtn* m_barDown = nullptr;
    StockPageParts::ChartControls m_chartParts;
    CBalloonTip* m_tip = nullptr;
    CBalloonTip* m_hint = nullptr;
    CQueryCondListDlg* m_pCondList = nullptr;
    CProductMultiSelDlg* m_pProductList = nullptr;
    CProdTypeDropDlg* m_pCategoryTree = nullptr;
    QImage m_childTitle;
};
