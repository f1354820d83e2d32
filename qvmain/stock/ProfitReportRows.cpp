/*
 * Turns the rows of the profit query into report rows, one for each call of Next. Open runs the
 * query, Next is called until it returns false, and Totals then writes the sums gathered on the
 * way. A summary line adds to m_total at once; a detail line adds to m_sub, which Finish carries
 * over to m_total when its group closes. Totals asked for earlier would therefore miss the group
 * still open.
 */
#include "ProfitReportRows.h"

#include "ProfitReportLayout.h"
#include "StockReportNames.h"

#include <CQVMainServices.h>
#include <CStocksBLL.h>
#include <CppSQLite3DB.h>
#include <CppSQLite3Query.h>
#include <NumberText.h>

#include <cstddef>

namespace L = ProfitReportLayout;
namespace N = StockReportNames;

ProfitReportFormat ProfitReportFormat::Of(const CQVMainServices& main)
{
    // The values follow the order of the struct's fields; swapping the two decimals or the two
    // flags would still compile.
    return {main.m_nCountDecimals, main.m_nMoneyDecimals, main.HasRight(N::kRightAmounts), main.m_bIsProdCode != 0};
}

QString ProfitReportFormat::Count(double value) const { return FormatDecimal(value, countDecimals); }

QString ProfitReportFormat::Money(double value) const { return FormatDecimal(value, moneyDecimals); }

// Only the text is hidden: the sums keep the real figure whatever the right.
QString ProfitReportFormat::Cost(double value) const { return mayCost ? Money(value) : N::kHidden; }

QString ProfitReportFormat::Rate(double value) const
{
    // The value is already in percent, so 0.4 gives "0.40%". The two decimals do not follow the
    // money setting.
    return mayCost ? QString::asprintf("%.2f%%", value) : N::kHidden;
}

void ProfitReportRows::Sums::Add(const Sums& o)
{
    quantity += o.quantity;
    sale += o.sale;
    cost += o.cost;
    profit += o.profit;
}

ProfitReportRows::ProfitReportRows(const ProfitReportFormat& format, int view, int groupBy, bool forExport)
    : m_format(format), m_view(view), m_groupBy(groupBy), m_forExport(forExport)
{
}

CppSQLite3Query ProfitReportRows::Open(CppSQLite3DB& db, const ProfitReportQuery& query, long& count, QString& error)
{
    CStocksBLL stocks;
    count = 0;
    if (query.view == L::kDetail)
        return stocks.GetProfitDetailByCustProd(db, query.groupBy, query.keyword, query.start, query.end, count);
    // The sums let the wrapper's failure through: the page says it and
    // shows nothing rather than an empty report that reads as "no sales".
    try {
        return query.groupBy == L::kByCustomer
                   ? stocks.GetProfitSumByCust(db, query.keyword, query.start, query.end, count)
                   : stocks.GetProfitSumByProd(db, query.keyword, query.start, query.end, count);
    } catch (const CppSQLite3Exception& e) {
        error = e.errorMessage();
        // The call takes count by reference and may have set it before throwing, so it is cleared
        // again to match the empty query.
        count = 0;
        return {};
    }
}

// A merge is a start column and a number of cells: {1, 2} covers columns 1 and 2, {1, 3} the code,
// name and unit. The summary by customer has a single column before its figures, so nothing is
// joined.
std::vector<GridRowFeed::Merge> ProfitReportRows::TotalsMerges(int view, int groupBy)
{
    if (view == L::kDetail)
        return {{1, 2}};
    if (groupBy == L::kByProduct)
        return {{1, 3}};
    return {};
}

void ProfitReportRows::Start(ProfitRow& row, ProfitRow::Kind kind) const
{
    row.kind = kind;
    // Sizes the list as well as clearing it, so a row object can be reused and every column index
    // is valid afterwards.
    row.texts.fill(QString(), L::kColumns);
    row.merges.clear();
}

// Start must have run on the row, since its kind is read and its texts are indexed here. The
// rate's cell stays empty, because rates are not summed.
void ProfitReportRows::WriteSums(ProfitRow& row, const Sums& s) const
{
    const L::Figures f = L::FiguresOf(m_view, m_groupBy);
    // The quantity is -1 in the summary by customer and must not be used as an index.
    if (f.quantity > 0)
        row.texts[f.quantity] = m_format.Count(s.quantity);
    row.texts[f.sale] = m_format.Money(s.sale);
    // In the detail by product an all-zero cost total stays empty on screen.
    const bool emptyCost = m_view == L::kDetail && row.kind == ProfitRow::Kind::Total && !m_forExport
                           && m_groupBy != L::kByCustomer && s.cost == 0;
    if (!emptyCost)
        row.texts[f.cost] = m_format.Cost(s.cost);
    row.texts[f.profit] = m_format.Cost(s.profit);
}

ProfitReportRows::Sums ProfitReportRows::WriteLine(const CppSQLite3Query& q, int view, ProfitRow& row) const
{
    Sums sums;
    const std::span<const L::Entry> table = L::Table(view, m_groupBy);
    for (std::size_t c = 0; c < table.size(); ++c) {
        if (!table[c].field)
            continue;
        const QString field = QString::fromLatin1(table[c].field);
        QString& text = row.texts[static_cast<int>(c)];
        switch (table[c].figure) {
        case L::Figure::None:
        case L::Figure::Price: text = q.getStringField(field); break;
        case L::Figure::Quantity:
            // The text stays as the query gives it, without the count decimals; the number is read
            // separately for the sums.
            text = q.getStringField(field);
            sums.quantity = q.getFloatField(field);
            break;
        case L::Figure::Sale:
            sums.sale = q.getFloatField(field);
            text = m_format.Money(sums.sale);
            break;
        case L::Figure::Cost:
            sums.cost = q.getFloatField(field);
            text = m_format.Cost(sums.cost);
            break;
        case L::Figure::Profit:
            sums.profit = q.getFloatField(field);
            text = m_format.Cost(sums.profit);
            break;
        case L::Figure::Rate: text = m_format.Rate(q.getFloatField(field)); break;
        }
    }
    return sums;
}

bool ProfitReportRows::Next(CppSQLite3Query& q, ProfitRow& row)
{
    if (m_view == L::kDetail)
        return DetailRow(q, row);
    return SummaryLine(q, row);
}

bool ProfitReportRows::SummaryLine(CppSQLite3Query& q, ProfitRow& row)
{
    if (q.eof())
        return false;
    m_any = true;
    Start(row, ProfitRow::Kind::Line);
    m_total.Add(WriteLine(q, L::kSummary, row));
    // Stepping comes last, since the fields are read from the current row.
    q.nextRow();
    return true;
}

// Gives one report row a call and steps the query only after a line. Query rows A, A, B become
// heading A, two lines, subtotal A, heading B, a line and subtotal B, then false. Groups are told
// by a change of name, so rows of one group must come together; a name that returns later opens a
// second group.
bool ProfitReportRows::DetailRow(CppSQLite3Query& q, ProfitRow& row)
{
    if (q.eof())
        return Finish(row);
    m_any = true;
    const bool byCustomer = m_groupBy == L::kByCustomer;
    const int last = L::kColumns - 1;
    const QString key = q.getStringField(byCustomer ? QStringLiteral("CompanyName") : QStringLiteral("ProductName"));
    // m_open marks the group rather than a filled m_group, so a group whose name is empty gets its
    // heading too. The query stays on the same row, which the next call writes as a line.
    if (!m_open) {
        Start(row, ProfitRow::Kind::Heading);
        if (byCustomer) {
            row.texts[1] = QStringLiteral("客户名称：[%1]").arg(key);
        } else {
            const QString code = q.getStringField(QStringLiteral("ProductCode"));
            // On screen an empty code drops out of the heading, while the export keeps its empty
            // brackets. Both values go into one arg call, so a "%1" inside a code is not replaced
            // by the name.
            row.texts[1] = m_format.codes && (m_forExport || !code.isEmpty())
                               ? QStringLiteral("货品代码：[%1]   品名规格：[%2]").arg(code, key)
                               : QStringLiteral("品名规格：[%1]").arg(key);
        }
        row.merges.push_back({1, last});
        m_group = key;
        m_open = true;
        return true;
    }
    // The row of the new group is left unread; the following call finds no open group and starts
    // its heading from it.
    if (key != m_group)
        return Finish(row);
    Start(row, ProfitRow::Kind::Line);
    m_sub.Add(WriteLine(q, L::kDetail, row));
    q.nextRow();
    return true;
}

bool ProfitReportRows::Finish(ProfitRow& row)
{
    // This ends the detail view: at the query's end the first call gives the last subtotal and the
    // next one false. The summary never opens a group, so it gets false at once.
    if (!m_open)
        return false;
    const L::Figures f = L::FiguresOf(L::kDetail, m_groupBy);
    Start(row, ProfitRow::Kind::Subtotal);
    row.texts[1] = QStringLiteral("小计");
    // The length counts both ends: columns 2 to 4 give 4 - 2 + 1 = 3 cells.
    row.merges.push_back({f.mergeFirst, f.mergeLast - f.mergeFirst + 1});
    WriteSums(row, m_sub);
    m_total.Add(m_sub);
    m_sub = Sums();
    m_group.clear();
    m_open = false;
    return true;
}

bool ProfitReportRows::Totals(ProfitRow& row) const
{
    if (!m_any)
        return false;
    Start(row, ProfitRow::Kind::Total);
    row.texts[0] = QStringLiteral("合计");
    // The export leaves the row numbers out: the label goes into the first
    // column it shows.
    for (int c = 1; m_forExport && c < L::kColumns; ++c) {
        // A share of -1 counts as shown, so only 0 is passed over. In the summary by product the
        // label lands in column 1 with product codes and in column 2 without them.
        if (L::At(m_view, m_groupBy, m_format.codes, c).exportShare != 0) {
            row.texts[c] = QStringLiteral("合计");
            break;
        }
    }
    WriteSums(row, m_total);
    return true;
}
