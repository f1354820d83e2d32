// The profit report's chart, print, preview and export.
#include "CProfitReportDlg.h"

#include "ProfitReportExportFeed.h"
#include "ProfitReportLayout.h"
#include "StockPageParts.h"
#include "StockReportNames.h"

#include <CGrapRadioBox.h>
#include <CMSChart.h>
#include <CPeriodRow.h>
#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <CStocksBLL.h>
#include <DebtPageParts.h>
#include <ExportUi.h>
#include <GridExport.h>
#include <NumberText.h>
#include <PrintKinds.h>
#include <SpreadApi.h>

namespace L = ProfitReportLayout;
namespace N = StockReportNames;

void CProfitReportDlg::CreateChartControls()
{
    m_chartParts = StockPageParts::MakeChartControls(this, m_pMainDlg->PageFont(), QStringLiteral("利润前"),
                                                     QStringLiteral("名客户"), m_nTopCount);
    // Kind 0 is the bar chart and kind 1 the pie. ChooseChartKind tests for the same two numbers
    // when it sets the checks.
    connect(m_chartParts.bar, &QPushButton::clicked, this, [this] { ChooseChartKind(0); });
    connect(m_chartParts.pie, &QPushButton::clicked, this, [this] { ChooseChartKind(1); });
    connect(m_chartParts.countButton, &QPushButton::clicked, this, &CProfitReportDlg::OpenTopList);
}

// The kind is stored before QueryReport runs, and the keyword is read again from the filter edit,
// so switching the chart also takes up filter text typed since the last query.
void CProfitReportDlg::ChooseChartKind(int kind)
{
    m_nChartKind = kind;
    m_chartParts.bar->SetCheck(kind == 0 ? 1 : 0);
    m_chartParts.pie->SetCheck(kind == 1 ? 1 : 0);
    m_strKeyword = m_filterEdit->text();
    QueryReport();
    for (CSkinBtn* b : {m_barUp, m_bar, m_barDown})
        b->hide();
}

// The two directions differ. Leaving the chart only lays the area out again and runs no query.
// Entering it sets the flag, arranges the area and then queries with the current filter text.
void CProfitReportDlg::ToggleChartView()
{
    if (m_bChartView) {
        m_bChartView = false;
        ArrangeChartArea();
        return;
    }
    m_bChartView = true;
    ArrangeChartArea();
    m_strKeyword = m_filterEdit->text();
    QueryReport();
}

void CProfitReportDlg::BuildChart(int topCount, int chartType)
{
    // The smaller of the two counts is charted: a top 10 over 4 report rows asks for 4 entries.
    // Taking the minimum as long first keeps a large row count from being cut by the cast, since
    // the result is never above topCount.
    const int n = int(qMin<long>(topCount, m_nRowCount));
    // Profits without the right to see costs are not charted.
    if (n <= 0 || !MayCost()) {
        m_chartParts.chart->hide();
        return;
    }
    std::vector<CStocksBLL::ChartEntry> table;
    QString err;
    const bool byCustomer = m_nGroupBy == L::kByCustomer;
    CStocksBLL stocks;
    const int got = byCustomer
                        ? stocks.GetCustProfitChartData(m_pMainDlg->m_db, n, StartText(), EndText(), KeywordForQuery(),
                                                        table, err, QString())
                        : stocks.GetProdProfitChartData(m_pMainDlg->m_db, n, StartText(), EndText(), KeywordForQuery(),
                                                        table, err, QString());
    // The call may find fewer entries than were asked for. Zero or a negative result hides the
    // chart, so no earlier picture stays on show.
    const int k = qMin(got, n);
    if (k <= 0) {
        m_chartParts.chart->hide();
        return;
    }
    QList<ChartRow> rows;
    // The loop is bounded by the table's size as well as by k, so a returned count larger than the
    // table never indexes past its end. Each amount goes through FormatMoney and back to a number,
    // so the chart plots the figure that the money text shows.
    for (int i = 0; i < k && i < int(table.size()); ++i)
        rows.append({table[size_t(i)].first,
                     StringToDouble(m_pMainDlg->FormatMoney(StringToDouble(table[size_t(i)].second)))});
    m_chartParts.chart->show();
    m_chartParts.chart->SetAxisTitle(CMSChart::kAxisCategory, byCustomer ? QStringLiteral("客户") : QStringLiteral("货品"));
    m_chartParts.chart->SetTitleText(byCustomer ? QStringLiteral("客户利润统计图") : QStringLiteral("货品利润统计图"));
    m_chartParts.chart->ShowValues(chartType, rows, m_pMainDlg->m_nMoneyDecimals);
}

void CProfitReportDlg::PrintReport(int mode)
{
    // Filter and period are taken from the controls first, so a change made there since the last
    // query is part of what is printed.
    m_strKeyword = m_filterEdit->text();
    m_tmBegin = m_period->Begin();
    m_tmEnd = m_period->End();
    const PrintKind* kinds[] = {&PrintKinds::kCustProfit, &PrintKinds::kProdProfit, &PrintKinds::kCustProfitDetail,
                                &PrintKinds::kProdProfitDetail};
    // Detail adds 2 and grouping by product adds 1: a summary by customer is 0, a detail by
    // product is 3. The order of the array above must stay in step with this sum.
    const PrintKind& kind = *kinds[(m_nView == L::kDetail ? 2 : 0) + (m_nGroupBy == L::kByProduct ? 1 : 0)];
    CStocksBLL stocks;
    CppSQLite3DB& db = m_pMainDlg->m_db;
    long count = 0;
    QString err;
    if (m_nView == L::kDetail)
        (void)stocks.InsertItemProfitPrintData(db, KeywordForQuery(), StartText(), EndText(), m_nGroupBy, m_nCopies,
                                               count, err);
    else if (m_nGroupBy == L::kByCustomer)
        (void)stocks.InsertCustProfitPrintData(db, KeywordForQuery(), StartText(), EndText(), m_nCopies, kind.Kind(),
                                               count, err);
    else
        (void)stocks.InsertProdProfitPrintData(db, KeywordForQuery(), StartText(), EndText(), m_nCopies, kind.Kind(),
                                               count, err);
    // The results of the insert calls are dropped; count alone decides. It starts at 0, so a call
    // that reports no rows ends here and no template is run.
    if (count <= 0)
        return;
    PrintTemplateRequest request;
    request.type = kind.Kind();
    request.templateFile = kind.File();
    request.caption = kind.Caption();
    request.entries = count;
    request.mode = mode;
    request.copies = m_nCopies;
    (void)m_pMainDlg->RunPrintTemplate(request);
    // The copies the operator chose in the dialog serve the next print.
    if (request.copies > 0)
        m_nCopies = request.copies;
}

void CProfitReportDlg::OnButtonExport()
{
    QString title = m_title->text();
    if (m_nView == L::kDetail)
        title += QStringLiteral("明细");
    m_strKeyword = m_filterEdit->text();
    // The export grid gives the header and columns only: the rows are read
    // and written on the export's worker.
    SSResetCellSpans(m_exportGrid);
    BuildGridHeader(m_exportGrid, true);
    // The factory passed to ExportToExcel captures the database path, the query and the format by
    // value. The feed therefore needs neither this dialog nor its open connection, and later
    // changes to the filter do not reach an export already under way.
    const QString dbPath = m_pMainDlg->m_db.path();
    const ProfitReportQuery query = CurrentQuery();
    const ProfitReportFormat format = ProfitReportFormat::Of(*m_pMainDlg);
    (void)ExportToExcel(
        m_exportGrid, title,
        [dbPath, query, format] { return std::make_unique<ProfitReportExportFeed>(dbPath, query, format); },
        *m_exportUi);
}

// Unlike OnButtonExport, this puts the rows themselves into the export grid, using the same header
// and the same fill methods as the report's views.
void CProfitReportDlg::FillExportGrid()
{
    m_strKeyword = m_filterEdit->text();
    SSResetCellSpans(m_exportGrid);
    BuildGridHeader(m_exportGrid, true);
    long count = 0;
    QString error;
    CppSQLite3Query q = RunQuery(count, error);
    // Redraw is switched off for the fill and on again after the if, so a null query restores it
    // too. A return added in between would leave the grid frozen.
    SSSetRedraw(m_exportGrid, false);
    if (!q.isNull()) {
        if (m_nView == L::kDetail)
            (void)FillDetail(m_exportGrid, q, count, true);
        else
            (void)FillSummary(m_exportGrid, q, true);
    }
    SSSetRedraw(m_exportGrid, true);
}
