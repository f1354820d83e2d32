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
const QString kDetailCaption = QStringLiteral("明细账(&V)");
const QString kSummaryCaption = QStringLiteral("汇总帐(&V)");
constexpr COLORREF kGroupText = SkinColor::Rgb(0, 0, 165);
constexpr COLORREF kSubtotalBack = SkinColor::Rgb(240, 240, 240);

struct Sums {
    double quantity = 0, sale = 0, cost = 0, profit = 0;
    void Add(const Sums& o)
    {
        quantity += o.quantity;
        sale += o.sale;
        cost += o.cost;
        profit += o.profit;
    }
};
}  // namespace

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
    if (m_strKeyword.isEmpty())
        m_strKeyword = m_nGroupBy == L::kByCustomer ? QStringLiteral("全部客户") : N::kAllProducts;
    m_filterEdit->setText(m_strKeyword);
    m_grid->hide();
    m_nView = m_nView == L::kSummary ? L::kDetail : L::kSummary;
    m_chartMode->setVisible(m_nView == L::kSummary);
    m_gridMode->setVisible(m_nView == L::kSummary);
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
    m_strKeyword.clear();
    OnButtonDetail();
}

bool CProfitReportDlg::FillDetail(CSpreadGrid* grid, CppSQLite3Query& q, long count, bool forExport)
{
    const CQVMainServices& main = *m_pMainDlg;
    const bool byCustomer = m_nGroupBy == L::kByCustomer;
    const bool codes = main.m_bIsProdCode != 0;
    const L::Figures f = L::FiguresOf(L::kDetail, m_nGroupBy);
    const int last = L::kColumns - 1;
    // A heading and a subtotal a group at the most.
    const int budget = int(3 * count);
    if (!forExport) {
        m_nUsedRows = budget + 1;
        m_nRowCount = budget;
    }
    SSSetMaxRows(grid, forExport ? budget + 1 : qMax(m_nMinRows, budget + 1));
    bool any = false;
    int row = 2;
    QString group;
    Sums sub, total;
    auto writeSums = [&](int r, const Sums& s, bool isTotal) {
        SSSetText(grid, f.quantity, r, main.FormatCount(s.quantity));
        SSSetText(grid, f.sale, r, main.FormatMoney(s.sale));
        // By product an all-zero cost total stays empty on screen.
        if (!(isTotal && !forExport && !byCustomer && s.cost == 0))
            SSSetText(grid, f.cost, r, Cost(s.cost));
        SSSetText(grid, f.profit, r, Cost(s.profit));
    };
    auto closeGroup = [&] {
        SSSetText(grid, 1, row, QStringLiteral("小计"));
        SSAddCellSpan(grid, f.mergeFirst, row, f.mergeLast - f.mergeFirst + 1, 1);
        SSSetColorRange(grid, 1, row, last, row, kSubtotalBack, kGroupText);
        writeSums(row, sub, false);
        total.Add(sub);
        sub = Sums();
        group.clear();
        ++row;
    };
    try {
        while (!q.eof()) {
            any = true;
            const QString key = q.getStringField(byCustomer ? QStringLiteral("CompanyName") : QStringLiteral("ProductName"));
            if (group.isEmpty()) {
                QString heading;
                if (byCustomer) {
                    heading = QStringLiteral("客户名称：[%1]").arg(key);
                } else {
                    const QString code = q.getStringField(QStringLiteral("ProductCode"));
                    heading = codes && (forExport || !code.isEmpty())
                                  ? QStringLiteral("货品代码：[%1]   品名规格：[%2]").arg(code, key)
                                  : QStringLiteral("品名规格：[%1]").arg(key);
                }
                SSSetText(grid, 1, row, heading);
                SSAddCellSpan(grid, 1, row, last, 1);
                SSSetColorRange(grid, 1, row, last, row, 0xFFFFFF, kGroupText);
                group = key;
                ++row;
                continue;
            }
            if (key != group) {
                closeGroup();
                continue;
            }
            SSSetText(grid, 1, row, q.getStringField(QStringLiteral("BillDate")));
            if (byCustomer) {
                const QString code = q.getStringField(QStringLiteral("ProductCode"));
                SSSetText(grid, 2, row, forExport && !code.isEmpty() ? QStringLiteral("'") + code : code);
                SSSetText(grid, 3, row, q.getStringField(QStringLiteral("ProductName")));
                SSSetText(grid, 4, row, q.getStringField(QStringLiteral("UnitName")));
            } else {
                SSSetText(grid, 2, row, q.getStringField(QStringLiteral("CompanyName")));
                SSSetText(grid, 3, row, q.getStringField(QStringLiteral("UnitName")));
            }
            SSSetText(grid, f.quantity, row, q.getStringField(QStringLiteral("OutCount")));
            SSSetText(grid, f.quantity + 1, row, q.getStringField(QStringLiteral("SalePrice")));
            const Sums line{q.getFloatField(QStringLiteral("OutCount")), q.getFloatField(QStringLiteral("SaleAmount")),
                            q.getFloatField(QStringLiteral("CostAmount")), q.getFloatField(QStringLiteral("Profit"))};
            SSSetText(grid, f.sale, row, main.FormatMoney(line.sale));
            SSSetText(grid, f.cost, row, Cost(line.cost));
            SSSetText(grid, f.profit, row, Cost(line.profit));
            SSSetText(grid, f.rate, row, Rate(q.getFloatField(QStringLiteral("ProfitRate"))));
            SSSetText(grid, last, row, q.getStringField(QStringLiteral("BillCode")));
            sub.Add(line);
            ++row;
            q.nextRow();
        }
    } catch (const CppSQLite3Exception& e) {
        SkinMsgBox(QStringLiteral("利润统计报告"), e.errorMessage(), MsgBox::IconWarning, MsgBox::ButtonsOk);
    }
    if (any) {
        closeGroup();
        writeSums(1, total, true);
    }
    if (row < budget)
        SSSetMaxRows(grid, forExport ? row : qMax(m_nMinRows, row));
    if (!forExport && row - 1 < m_nUsedRows)
        m_nUsedRows = qMax(row - 1, 0);
    return any;
}
