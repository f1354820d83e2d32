#pragma once
#include <QDate>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

class CBalloonTip;
class CMSChart;
class CQueryCondListDlg;
class CCompanyPickerDlg;
class CGrapRadioBox;
class CQVMainServices;
class CPeriodRow;
class CRecDetailDlg;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;
class ExportUi;
class QDateEdit;
struct PartnerDebtSide;

// The receivables (or payables) report of a period: per partner the
// opening balance, what the bills added, what was received (paid) and the
// closing balance, with the total row; prints, exports and opens a
// partner's ledger in the same container. Reads only.
class CRecReportDlg : public QWidget {
    Q_OBJECT
public:
    enum Col { kColCode = 1, kColName, kColOpening, kColAdded, kColReceived, kColClosing, kColId, kColButton,
               kColCount = kColButton };
    static constexpr int kRowHeight = 23;
    static constexpr int kHeaderHeight = 26;
    static constexpr int kGridTop = 80;

    CRecReportDlg(CQVMainServices& main, CRecDetailDlg* ledger, const PartnerDebtSide& side,
                  QWidget* parent = nullptr);
    ~CRecReportDlg() override;

    void FillGrid();
    // The 统计 action.
    void OnStatistics();
    // 统计, then the focus to the grid (the container's activation).
    void Refresh();
    // The ledger of the active row's partner.
    void OpenLedger();
    // mode: PrintTemplateRequest::kModePrint or kModePreview.
    void PrintReport(int mode);
    void OnExport();
    void ShowCellTip(const QString& text, int col, int row);
    void HideTips();
    // The partner filter as the queries take it: safe, "全部…" as none.
    [[nodiscard]] QString Filter(bool trim);

    void SetExportUi(ExportUi* ui) { m_exportUi = ui; }
    [[nodiscard]] CSpreadGrid* Grid() const { return m_grid; }
    [[nodiscard]] CSkinBtn* Button(int id) const;
    [[nodiscard]] CSkinEdit* PartnerEdit() const { return m_partnerEdit; }
    [[nodiscard]] QDateEdit* BeginPicker() const;
    [[nodiscard]] QDateEdit* EndPicker() const;
    [[nodiscard]] CBalloonTip* Tip() const { return m_tip; }
    [[nodiscard]] QString DateRange() const;
    [[nodiscard]] const QList<int>& PartnerIds() const { return m_partnerIds; }
    [[nodiscard]] int PositiveCount() const { return m_nPositiveCount; }
    [[nodiscard]] bool HasRows() const { return m_bHasRows; }
    [[nodiscard]] int HighlightRow() const { return m_nHighlightRow; }
    [[nodiscard]] bool ScrollBarShown() const;
    // The chart row: 0 the label, 1 the count edit, 2 its button, 3 the
    // tail, 4 柱状图, 5 饼图.
    [[nodiscard]] QWidget* ChartRowControl(int index) const;

    // Between the grid and the chart view; into the chart view the grid is
    // filled first.
    void ToggleChartMode();
    // At most count partners of the largest positive balance, largest
    // first; chartType CMSChart::kBar2d or kPie2d. Hidden with none.
    void DrawChart(int count, int chartType);
    // The positive balances of the filter and period; the rows stay.
    void CountPositiveBalances();
    // 饼图 (true) or 柱状图 (false), redrawn from a fresh count.
    void ChoosePie(bool pie);
    // The count list under the count edit.
    void OpenTopList();
    [[nodiscard]] bool ChartMode() const { return m_bChartMode; }
    [[nodiscard]] int TopN() const { return m_nTopN; }
    [[nodiscard]] CMSChart* Chart() const { return m_chart; }
    [[nodiscard]] CQueryCondListDlg* CondList() const { return m_pCondList; }
    [[nodiscard]] CCompanyPickerDlg* PartnerPicker() const { return m_pCompanyPicker; }

    enum Id {
        kIdTitle = 1587,
        kIdPartnerDrop = 1488,
        kIdRangeButton = 1498,
        kIdStat = 1095,
        kIdExport = 1909,
        kIdPrint = 1093,
        kIdPreview = 1530,
        kIdChartMode = 1454,
        kIdGridMode = 1455,
        kIdTopButton = 1513,
    };

signals:
    // The container's page switch: 1 the ledger.
    void SwitchPage(int page);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void SetupGrid();
    void LayoutControls();
    void LayoutGrid();
    void ApplyRights();
    void OnTopChosen();
    [[nodiscard]] int ChartType() const;
    void Highlight(int row);
    void OnGridClick(int col, int row);
    void OnGridDblClick(int col, int row);
    void OnGridButton(int col, int row);
    void OpenPartnerDrop(const QString& text);
    void DestroyPartnerDrop();
    void MoveActiveRow(int step);
    [[nodiscard]] int RowCompanyId(int row) const;

    CQVMainServices* m_pMainDlg;
    CRecDetailDlg* m_pLedgerPage;
    const PartnerDebtSide& m_side;
    ExportUi* m_exportUi;

    QString m_strErr;
    QDate m_tmBegin, m_tmEnd;
    int m_nTopN = 5;
    bool m_bChartMode = false;
    bool m_bPieChart = false;
    bool m_bHasRows = false;
    int m_nPositiveCount = 0;
    int m_nVisibleRows = 16;
    int m_nLastRow = 1;
    QList<int> m_partnerIds;
    int m_nHighlightRow = 1;
    QString m_strChosenCode, m_strChosenName, m_strChosenOpening;

    CSkinBtn* m_title = nullptr;
    CSkinEdit* m_partnerEdit = nullptr;
    CSkinBtn* m_partnerDrop = nullptr;
    CPeriodRow* m_period = nullptr;
    CSkinBtn* m_stat = nullptr;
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
    CQueryCondListDlg* m_pCondList = nullptr;
    CSkinLabel* m_topLabel = nullptr;
    CSkinEdit* m_topEdit = nullptr;
    CSkinBtn* m_topButton = nullptr;
    CSkinLabel* m_topTail = nullptr;
    CGrapRadioBox* m_barChart = nullptr;
    CGrapRadioBox* m_pieChart = nullptr;
    CBalloonTip* m_tip = nullptr;
    CCompanyPickerDlg* m_pCompanyPicker = nullptr;
    QImage m_childTitle;
};
