// The profit report's detail view: every sale line behind the summary,
// grouped by customer or product, with subtotals and the grand total.
#include "CProfitReportDlg.h"

#include "ProfitReportLayout.h"
#include "StockReportNames.h"

#include <CQVMainServices.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <CStocksBLL.h>
#include <SkinColor.h>
#include <SkinMsgBox.h>
#include <SpreadApi.h>

namespace L = ProfitReportLayout;
namespace N = StockReportNames;

namespace {
// The caption doubles as the state: OnButtonDetail compares the button's text with this one to
// tell that the summary is showing. CreateControls writes the same literal on the button, so the
// two have to stay identical.
const QString kDetailCaption = QStringLiteral("明细账(&V)");
const QString kSummaryCaption = QStringLiteral("汇总帐(&V)");
constexpr COLORREF kGroupText = SkinColor::Rgb(0, 0, 165);
constexpr COLORREF kSubtotalBack = SkinColor::Rgb(240, 240, 240);
}  // namespace

// Flips the page between its two views. Caption and m_nView are switched separately, so both have
// to change on each pass.
void CProfitReportDlg::OnButtonDetail()
{
    if (m_detail->text() == kDetailCaption) {
        m_detail->hide();
        m_detail->setText(kSummaryCaption);
        m_back->show();
    } else {
        m_detail->show();
        m_detail->setText(kDetailCaption);
        m_back->hide();
    }
    // An empty keyword is replaced by the label for everybody, which the filter edit can show and
    // KeywordForQuery turns back into no filter.
    if (m_strKeyword.isEmpty())
        m_strKeyword = m_nGroupBy == L::kByCustomer ? QStringLiteral("全部客户") : N::kAllProducts;
    m_filterEdit->setText(m_strKeyword);
    m_grid->hide();
    m_nView = m_nView == L::kSummary ? L::kDetail : L::kSummary;
    m_chartMode->setVisible(m_nView == L::kSummary);
    m_gridMode->setVisible(m_nView == L::kSummary);
    // With rows not costed yet nothing is queried: the grids are emptied and the hint asks for the
    // statistics. Otherwise the new view is filled at once.
    if (CStocksBLL().IsHaveNewData(m_pMainDlg->m_db)) {
        m_nUsedRows = 0;
        m_bHasData = false;
        ClearGrids();
        UpdateOutputButtons();
        ShowStatHint();
    } else {
        SSClearDataRange(m_exportGrid, 1, 1, -1, -1);
        QueryReport();
    }
    ArrangeChartArea();
    m_grid->show();
}

void CProfitReportDlg::OnButtonBack()
{
    // Has to come before the switch, or the summary would be filtered by the name whose detail was
    // open.
    m_strKeyword.clear();
    OnButtonDetail();
}

bool CProfitReportDlg::FillDetail(CSpreadGrid* grid, CppSQLite3Query& q, long count, bool forExport)
{
    // A heading and a subtotal a group at the most.
    const int budget = int(3 * count);
    // The extra row is the total row. Four lines in two groups give a budget of 12 and 13 rows;
    // with two headings and two subtotals 8 rows are written, row ends at 10 and m_nUsedRows drops
    // to 9.
    if (!forExport) {
        m_nUsedRows = budget + 1;
        m_nRowCount = budget;
    }
    SSSetMaxRows(grid, forExport ? budget + 1 : qMax(m_nMinRows, budget + 1));
    ProfitReportRows rows(ProfitReportFormat::Of(*m_pMainDlg), L::kDetail, m_nGroupBy, forExport);
    ProfitRow line;
    int row = 2;
    try {
        while (rows.Next(q, line))
            PutRow(grid, row++, line);
    } catch (const CppSQLite3Exception& e) {
        SkinMsgBox(QStringLiteral("利润统计报告"), e.errorMessage(), MsgBox::IconWarning, MsgBox::ButtonsOk);
        // What was read keeps its group's subtotal.
        if (rows.Finish(line))
            PutRow(grid, row++, line);
    }
    // The totals are known after the last line, so row 1 is written last though it stands on top.
    const bool any = rows.Totals(line);
    if (any)
        PutRow(grid, 1, line);
    if (row < budget)
        SSSetMaxRows(grid, forExport ? row : qMax(m_nMinRows, row));
    if (!forExport && row - 1 < m_nUsedRows)
        m_nUsedRows = qMax(row - 1, 0);
    return any;
}

// Empty texts are skipped and leave the cell as it was, so the grid has to be cleared before a
// fill.
void CProfitReportDlg::PutRow(CSpreadGrid* grid, int row, const ProfitRow& line)
{
    const int last = L::kColumns - 1;
    for (int c = 0; c < line.texts.size(); ++c)
        if (!line.texts[c].isEmpty())
            SSSetText(grid, c, row, line.texts[c]);
    for (const GridRowFeed::Merge& g : line.merges)
        SSAddCellSpan(grid, g.col, row, g.cols, 1);
    if (line.kind == ProfitRow::Kind::Heading)
        SSSetColorRange(grid, 1, row, last, row, 0xFFFFFF, kGroupText);
    else if (line.kind == ProfitRow::Kind::Subtotal)
        SSSetColorRange(grid, 1, row, last, row, kSubtotalBack, kGroupText);
}
