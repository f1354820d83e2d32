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
    const auto c = StockPageParts::MakeChartControls(this, m_pMainDlg->PageFont(), QStringLiteral("金额前"),
                                                     QStringLiteral("名货品"), m_nTopN);
    m_chart = c.chart;
    m_barChart = c.bar;
    m_pieChart = c.pie;
    m_topLabel = c.label;
    m_topEdit = c.count;
    m_topButton = c.countButton;
    m_topTail = c.tail;
    connect(m_barChart, &QPushButton::clicked, this, [this] { ChoosePie(false); });
    connect(m_pieChart, &QPushButton::clicked, this, [this] { ChoosePie(true); });
    connect(m_topButton, &QPushButton::clicked, this, &CStockReportDlg::OpenTopList);
    m_topEdit->installEventFilter(this);
    m_topButton->installEventFilter(this);
}

int CStockReportDlg::ChartType() const { return m_bPie ? CMSChart::kPie2d : CMSChart::kBar2d; }

void CStockReportDlg::ToggleChartMode()
{
    if (m_bCosting)
        return;
    HideCategoryTree();
    if (m_bChartMode) {
        m_bChartMode = false;
        ShowScrollBar(true);
        LayoutControls();
        m_grid->setFocus();
        return;
    }
    m_bChartMode = true;
    LayoutControls();
    m_strProduct = m_productEdit->text();
    m_tmBegin = m_period->Begin();
    m_tmEnd = m_period->End();
    RunStatistics();
    m_gridMode->setFocus();
}

void CStockReportDlg::ChoosePie(bool pie)
{
    m_bPie = pie;
    CountChartRows();
    DrawChart(m_nTopN, ChartType());
    m_barChart->SetCheck(pie ? 0 : 1);
    m_pieChart->SetCheck(pie ? 1 : 0);
}

void CStockReportDlg::OpenTopList()
{
    HideCategoryTree();
    if (!m_pCondList) {
        m_pCondList = new CQueryCondListDlg(this);
        connect(m_pCondList, &CQueryCondListDlg::ConditionChosen, this, [this](QWidget* anchor) {
            if (anchor == m_topEdit)
                OnTopChosen();
        });
    }
    (void)m_pCondList->ShowBelow(m_topEdit, nullptr, nullptr, m_pMainDlg, CQueryCondListDlg::kTopEntries);
}

void CStockReportDlg::OnTopChosen()
{
    const QString text = m_topEdit->text().trimmed();
    if (text.isEmpty())
        return;
    m_nTopN = text.toInt();
    CountChartRows();
    DrawChart(m_nTopN, ChartType());
}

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
    const int n = qMin(topN, m_nChartRows);
    if (n <= 0) {
        m_chart->hide();
        return;
    }
    m_chart->setVisible(m_bChartMode);
    std::vector<CStocksBLL::ChartEntry> table;
    QString err;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const int got = CStocksBLL().GetCostChartData(m_pMainDlg->m_db, n, StartText(), EndText(), Keyword(), table, err,
                                                  Category());
    QGuiApplication::restoreOverrideCursor();
    if (got < 0) {
        m_chart->hide();
        return;
    }
    QList<ChartRow> rows;
    for (const auto& [label, amount] : table)
        rows.append({label, StringToDouble(m_pMainDlg->FormatMoney(StringToDouble(amount)))});
    m_chart->ShowValues(chartType, rows, m_pMainDlg->m_nMoneyDecimals);
}
