#pragma once
#include "ProfitReportRows.h"
#include "StockPageParts.h"

#include <QDate>
#include <QImage>
#include <QString>
#include <QWidget>

class CBalloonTip;
class CCompanyPickerDlg;
class CGrapRadioBox;
class CMSChart;
class CPeriodRow;
class CProductMultiSelDlg;
class CQueryCondListDlg;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;
class CppSQLite3Query;
class ExportUi;
class QDateEdit;

// The profit of the sales of a period, by customer or by product: sale
// amount, cost of the goods sold, profit and rate with the total row; a
// chart of the largest profits, the detail of every sale line grouped with
// subtotals, print and export. Costs the ledger first when needed.
class CProfitReportDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 23;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kGridTop = 73;
    static constexpr int kHintMs = 5000;

    enum Id {
        kIdTitle = 1870,
        kIdGroupDrop = 1869,
        kIdFilterDrop = 1860,
        kIdRangeButton = 1862,
        kIdStat = 1003,
        kIdDetail = 1863,
        kIdBack = 1872,
        kIdExport = 1873,
        kIdPrint = 1192,
        kIdPreview = 1530,
        kIdChartMode = 1587,
        kIdGridMode = 2190,
        kIdTopButton = 1858,
    };

    explicit CProfitReportDlg(CQVMainServices& main, QWidget* parent = nullptr);
    ~CProfitReportDlg() override;

    // The grouping in the grouping edit ("按客户" / "按货品").
    void ApplyGroupBy();
    // 统计: costing when needed (a failure is said), then the query.
    void OnButtonStat();
    void QueryReport();
    // The tab shown: rows not costed yet empty both grids; then the hint.
    void OnPageShown();
    // 明细账 / 汇总帐: between the summary and the detail view.
    void OnButtonDetail();
    // 返回: the detail of everybody, back to the summary.
    void OnButtonBack();
    void ToggleChartView();
    void BuildChart(int topCount, int chartType);
    void ChooseChartKind(int kind);
    // mode: PrintTemplateRequest::kModePrint or kModePreview.
    void PrintReport(int mode);
    void OnButtonExport();
    void ShowStatHint();
    void HideTips();
    void OpenGroupList();
    void OpenTopList();

    void SetExportUi(ExportUi* ui) { m_exportUi = ui; }
    [[nodiscard]] CSpreadGrid* Grid() const { return m_grid; }
    [[nodiscard]] CSpreadGrid* ExportGrid() const { return m_exportGrid; }
    [[nodiscard]] CSkinBtn* Button(int id) const;
    [[nodiscard]] CSkinEdit* GroupEdit() const { return m_groupEdit; }
    [[nodiscard]] CSkinEdit* FilterEdit() const { return m_filterEdit; }
    [[nodiscard]] CSkinEdit* TopEdit() const { return m_chartParts.count; }
    [[nodiscard]] CSkinLabel* TopTail() const { return m_chartParts.tail; }
    [[nodiscard]] QDateEdit* BeginPicker() const;
    [[nodiscard]] QDateEdit* EndPicker() const;
    [[nodiscard]] CMSChart* Chart() const { return m_chartParts.chart; }
    [[nodiscard]] CBalloonTip* HintTip() const { return m_hint; }
    [[nodiscard]] CQueryCondListDlg* CondList() const { return m_pCondList; }
    [[nodiscard]] bool HasData() const { return m_bHasData; }
    [[nodiscard]] int GroupBy() const { return m_nGroupBy; }
    [[nodiscard]] int View() const { return m_nView; }
    [[nodiscard]] bool ChartView() const { return m_bChartView; }
    [[nodiscard]] int TopCount() const { return m_nTopCount; }
    [[nodiscard]] int Copies() const { return m_nCopies; }
    [[nodiscard]] QString Keyword() const { return m_strKeyword; }
    // The query of the current view and filters, as the fill and the export run it.
    [[nodiscard]] ProfitReportQuery CurrentQuery() const;
    // Fills the export copy with the rows of the current view as the grid's
    // fill writes them for a file (codes kept text); the copy is made empty
    // again by the next export.
    void FillExportGrid();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateChartControls();
    void BuildGridHeader(CSpreadGrid* grid, bool forExport);
    void ClearGrids();
    // The rows of the current view into a grid: at least one row written.
    bool FillSummary(CSpreadGrid* grid, CppSQLite3Query& q, bool forExport);
    bool FillDetail(CSpreadGrid* grid, CppSQLite3Query& q, long count, bool forExport);
    // The query of the current view; failures of the summary come back as
    // an error text.
    [[nodiscard]] CppSQLite3Query RunQuery(long& count, QString& error);
    // A row of the report into a grid's row: its texts, spans and colours.
    void PutRow(CSpreadGrid* grid, int row, const ProfitRow& line);
    void ArrangeChartArea();
    void ArrangeGrid();
    void UpdateOutputButtons();
    void OnGridClick(int col, int row, bool doubleClick);
    void OpenFilterList(const QString& text);
    void OnTopChosen();
    [[nodiscard]] QString KeywordForQuery() const;
    [[nodiscard]] QString StartText() const;
    [[nodiscard]] QString EndText() const;
    [[nodiscard]] bool MayCost() const;

    CQVMainServices* m_pMainDlg;
    ExportUi* m_exportUi;

    QDate m_tmBegin, m_tmEnd;
    int m_nTopCount = 5;
    bool m_bHasData = false;
    int m_nChartKind = 0;
    int m_nGroupBy = 0;
    int m_nView = 1;
    bool m_bChartView = false;
    int m_nMinRows = 16;
    int m_nUsedRows = 14;
    long m_nRowCount = 0;
    int m_nCopies = 1;
    QString m_strKeyword;

    CSkinBtn* m_title = nullptr;
    CSkinEdit* m_groupEdit = nullptr;
    CSkinBtn* m_groupDrop = nullptr;
    CSkinEdit* m_filterEdit = nullptr;
    CSkinBtn* m_filterDrop = nullptr;
    CPeriodRow* m_period = nullptr;
    CSkinBtn* m_stat = nullptr;
    CSkinBtn* m_detail = nullptr;
    CSkinBtn* m_back = nullptr;
    CSkinBtn* m_export = nullptr;
    CSkinBtn* m_print = nullptr;
    CSkinBtn* m_preview = nullptr;
    CSkinBtn* m_chartMode = nullptr;
    CSkinBtn* m_gridMode = nullptr;
    StockPageParts::ChartControls m_chartParts;
    CSpreadGrid* m_grid = nullptr;
    CSpreadGrid* m_exportGrid = nullptr;
    CSkinBtn* m_barUp = nullptr;
    CSkinBtn* m_bar = nullptr;
    CSkinBtn* m_barDown = nullptr;
    CBalloonTip* m_hint = nullptr;
    CQueryCondListDlg* m_pCondList = nullptr;
    CCompanyPickerDlg* m_pCompanyPicker = nullptr;
    CProductMultiSelDlg* m_pProductPicker = nullptr;
    QImage m_childTitle;
};
