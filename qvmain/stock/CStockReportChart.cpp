// The chart view of the stock report: the products of the largest closing
// amount as bars or slices, their count chosen from the count list.
#include "CStockReportDlg.h"

#include "StockPageParts.h"

#include <CGrapRadioBox.h>
#include <CMSChart.h>
#include <CPeriodRow.h>
#include <CQVMainServices.h>
#include <CQueryCondListDlg.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>
#include <CSpreadGrid.h>
#include <CStocksBLL.h>
#include <NumberText.h>

#include <QCursor>
#include <QGuiApplication>

void CStockReportDlg::CreateChartControls()
{
    m_chartParts = StockPageParts::MakeChartControls(this, m_pMainDlg->PageFont(), QStringLiteral("金额前"),
                                                     QStringLiteral("名货品"), m_nTopN);
    connect(m_chartParts.bar, &QPushButton::clicked, this, [this] { ChoosePie(false); });
    connect(m_chartParts.pie, &QPushButton::clicked, this, [this] { ChoosePie(true); });
    connect(m_chartParts.countButton, &QPushButton::clicked, this, &CStockReportDlg::OpenTopList);
}

int CStockReportDlg::ChartType() const { return m_bPie ? CMSChart::kPie2d : CMSChart::kBar2d; }

void CStockReportDlg::ToggleChartMode()
{
    // Costing can let clicks through while it runs, and a switch of view would then start a second
    // count in the middle of it.
    if (m_bCosting)
        return;
    HideCategoryTree();
    // Back to the grid. A finished fill leaves m_nDataRows at 1 or more, since it includes the
    // totals row, so 0 below means a cleared list and not a filter that found nothing.
    if (m_bChartMode) {
        m_bChartMode = false;
        ShowScrollBar(true);
        LayoutControls();
        // Stock changed while the chart was shown emptied the list: it comes
        // back counted again, for the filter the chart shows.
        if (m_nDataRows == 0)
            RunStatistics();
        m_grid->setFocus();
        return;
    }
    m_bChartMode = true;
    LayoutControls();
    m_strProduct = m_productEdit->text();
    m_tmBegin = m_period->Begin();
    m_tmEnd = m_period->End();
    RunStatistics();
    // Done last, because a successful fill gives the focus to the grid, which is hidden in chart
    // mode.
    m_gridMode->setFocus();
}

void CStockReportDlg::ChoosePie(bool pie)
{
    m_bPie = pie;
    CountChartRows();
    DrawChart(m_nTopN, ChartType());
    m_chartParts.bar->SetCheck(pie ? 0 : 1);
    m_chartParts.pie->SetCheck(pie ? 1 : 0);
}

void CStockReportDlg::OpenTopList()
{
    HideCategoryTree();
    // The list is made at the first opening and kept. The connection is made in the same branch,
    // so reopening does not connect it twice and a choice is handled once.
    if (!m_pCondList) {
        m_pCondList = new CQueryCondListDlg(this);
        connect(m_pCondList, &CQueryCondListDlg::ConditionChosen, this, [this](QWidget* anchor) {
            if (anchor == m_chartParts.count)
                OnTopChosen();
        });
    }
    (void)m_pCondList->ShowBelow(m_chartParts.count, nullptr, nullptr, m_pMainDlg, CQueryCondListDlg::kTopEntries);
}

void CStockReportDlg::OnTopChosen()
{
    const QString text = m_chartParts.count->text().trimmed();
    if (text.isEmpty())
        return;
    // Text that is no number becomes 0, and DrawChart then hides the chart.
    m_nTopN = text.toInt();
    CountChartRows();
    DrawChart(m_nTopN, ChartType());
}

// Counts the products whose closing amount is not negative: amounts of 120, 0 and -5 give 2.
// DrawChart limits the number of entries by it. If reading breaks off midway the count becomes 0,
// so no chart is drawn from a partial count.
void CStockReportDlg::CountChartRows()
{
    long total = 0;
    CppSQLite3Query q =
        CStocksBLL().GetStocks(m_pMainDlg->m_db, Keyword(), StartText(), EndText(), total, Category());
    m_nChartRows = 0;
    try {
        for (; !q.isNull() && !q.eof(); q.nextRow())
            if (q.getFloatField(QStringLiteral("LastAmount")) >= 0)
                ++m_nChartRows;
    } catch (const CppSQLite3Exception&) {
        m_nChartRows = 0;
    }
}

void CStockReportDlg::DrawChart(int topN, int chartType)
{
    // With the top 10 chosen and 4 countable products, 4 entries are asked for.
    const int n = qMin(topN, m_nChartRows);
    if (n <= 0) {
        m_chartParts.chart->hide();
        return;
    }
    m_chartParts.chart->setVisible(m_bChartMode);
    std::vector<CStocksBLL::ChartEntry> table;
    QString err;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // Whole names: the chart cuts one only where its bar has no room for it.
    const int got = CStocksBLL().GetCostChartData(m_pMainDlg->m_db, n, StartText(), EndText(), Keyword(), table, err,
                                                  Category(), true);
    // Restored before the result is tested, so the early return cannot leave the wait cursor on.
    QGuiApplication::restoreOverrideCursor();
    if (got < 0) {
        m_chartParts.chart->hide();
        return;
    }
    // The amounts arrive as text. They are formatted as money and read back, so the chart gets
    // values at the program's money decimals.
    QList<ChartRow> rows;
    for (const auto& [label, amount] : table)
        rows.append({label, StringToDouble(m_pMainDlg->FormatMoney(StringToDouble(amount)))});
    m_chartParts.chart->ShowValues(chartType, rows, m_pMainDlg->m_nMoneyDecimals);
}
