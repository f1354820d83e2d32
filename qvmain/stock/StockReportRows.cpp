/*
 * Turns the records of the stock query into grid texts and sums them up for the totals row.
 * StockReportList::Read drives it on a worker: it opens its own connection, lets
 * StockReportRows::Line write each record into a reused string list, moves those texts into the
 * cell block and takes the totals at the end. Everything needed from the main services is copied
 * beforehand into a StockReportFormat, so the worker never touches them. The sums live in the
 * StockReportRows object, so one object serves one walk of one query.
 */
#include "StockReportRows.h"

#include "CStockReportDlg.h"
#include "StockReportNames.h"

#include <CQVMainServices.h>
#include <CStocksBLL.h>
#include <CSuperLog.h>
#include <CppSQLite3DB.h>
#include <CppSQLite3Query.h>
#include <NumberText.h>
#include <TaskProgress.h>
#include <TaskSteps.h>

#include <utility>

namespace N = StockReportNames;
using R = CStockReportDlg;

StockReportFormat StockReportFormat::Of(const CQVMainServices& main)
{
    // The values are matched by position, so their order must follow the struct's members.
    return {main.m_nCountDecimals, main.m_nMoneyDecimals, main.HasRight(N::kRightAmounts)};
}

QString StockReportFormat::Count(double value) const { return FormatDecimal(value, countDecimals); }

QString StockReportFormat::Amount(double value) const
{
    return amounts ? FormatDecimal(value, moneyDecimals) : N::kHidden;
}

// Works without the amounts right as well: the sums stay true numbers while Amount writes stars.
double StockReportFormat::Rounded(double value) const { return StringToDouble(FormatDecimal(value, moneyDecimals)); }

const StockReportRows::Columns& StockReportRows::ColumnsOf(const CppSQLite3Query& q)
{
    if (!m_columns) {
        auto at = [&q](const char* name) { return q.fieldIndex(QLatin1String(name)); };
        m_columns = Columns{at("ProductCode"),
                            at("ProductName"),
                            at("UnitName"),
                            {at("PreCount"), at("InCount"), at("OutCount")},
                            {at("PreAmount"), at("InAmount"), at("OutAmount")}};
    }
    return *m_columns;
}

void StockReportRows::Line(CppSQLite3Query& q, int n, QStringList& texts)
{
    const Columns& c = ColumnsOf(q);
    // Every cell is reset, as the caller reuses the list and may have moved its strings away.
    texts.fill(QString(), R::kColLastAmount + 1);
    texts[0] = QString::number(n);
    texts[R::kColCode] = q.getStringField(c.code);
    texts[R::kColName] = q.getStringField(c.name);
    texts[R::kColUnit] = q.getStringField(c.unit);
    double lastCount = 0, lastAmount = 0;
    for (int k = 0; k < 3; ++k) {
        const double count = q.getFloatField(c.counts[k]);
        const double amount = m_format.Rounded(q.getFloatField(c.amounts[k]));
        // Opening, in and out are adjacent pairs of count and amount, so k = 1 lands two columns
        // after the opening count.
        const int col = R::kColPreCount + 2 * k;
        // A figure of nothing stays an empty cell.
        if (count != 0)
            texts[col] = m_format.Count(count);
        // The amount is tested after rounding: 0.004 at two decimals leaves the cell empty, and
        // shows no stars without the right either.
        if (amount != 0)
            texts[col + 1] = m_format.Amount(amount);
        m_count[k] += count;
        m_amount[k] += amount;
        // Closing is opening plus in minus out: 10, 5 and 3 give 12.
        lastCount += k == 2 ? -count : count;
        lastAmount += k == 2 ? -amount : amount;
    }
    // Rounding again drops the binary remainder (0.1 + 0.2 - 0.3 is not quite 0) and makes the
    // closing sums add exactly the figures that the lines show.
    lastCount = StringToDouble(m_format.Count(lastCount));
    lastAmount = m_format.Rounded(lastAmount);
    texts[R::kColLastCount] = m_format.Count(lastCount);
    texts[R::kColLastAmount] = m_format.Amount(lastAmount);
    m_count[3] += lastCount;
    m_amount[3] += lastAmount;
}

void StockReportRows::Totals(QStringList& texts) const
{
    texts.fill(QString(), R::kColLastAmount + 1);
    texts[0] = QStringLiteral("合计");
    // k = 3 is the closing pair, so its columns must stay right behind the out pair, six after the
    // opening ones.
    for (int k = 0; k < 4; ++k) {
        texts[R::kColPreCount + 2 * k] = m_format.Count(m_count[k]);
        texts[R::kColPreAmount + 2 * k] = m_format.Amount(m_amount[k]);
    }
}

StockReportList::StockReportList() : cells(R::kColButton + 1) {}

bool StockReportList::Read(const QString& dbPath, const StockReportFilter& filter, const StockReportFormat& format,
                           bool withIds, TaskProgress& progress, StockReportList& out)
{
    StockReportRows lines(format);
    QStringList texts;
    out.count = 0;
    try {
        CppSQLite3DB db;
        db.open(dbPath);
        // The lines are counted as they are read: counting them first would
        // look every product's opening up twice. The bar runs against the
        // enabled products, which the lines cannot outnumber.
        const long enabled = CStocksBLL().CountEnabledProducts(db);
        progress.Step(TaskSteps::kReadingData, enabled);
        // With a filter the list may be far shorter than the enabled products, so nothing is
        // reserved then.
        if (filter.keyword.isEmpty() && filter.category.isEmpty())
            out.cells.reserve(int(enabled));
        CppSQLite3Query q =
            CStocksBLL().GetStocksUncounted(db, filter.keyword, filter.start, filter.end, filter.category);
        // An empty result needs no column numbers, as the loop below never runs.
        const int colId = q.eof() ? 0 : q.fieldIndex(QStringLiteral("ProductID"));
        const int colLast = q.eof() ? 0 : q.fieldIndex(QStringLiteral("LastAmount"));
        for (int n = 1; !q.eof(); q.nextRow(), ++n) {
            if (progress.Cancelled())
                return false;
            lines.Line(q, n, texts);
            const int r = out.cells.addRow();
            for (int c = 0; c < texts.size(); ++c)
                out.cells.at(r, c) = std::move(texts[c]);
            if (withIds) {
                out.cells.at(r, R::kColId) = q.getStringField(colId);
                out.cells.at(r, R::kColButton) = N::kDetail;
                // Tests the field as stored, not the rounded closing amount, and counts only when
                // ids are wanted.
                if (q.getFloatField(colLast) >= 0)
                    ++out.chartRows;
            }
            ++out.count;
            progress.Add();
        }
    } catch (const CppSQLite3Exception& e) {
        // What was read stays listed.
        CSuperLog::WriteLog(e.errorMessage(), LOG_LEVEL_INFO, true);
    }
    // Replaces the estimate by the lines really read, also after a failed read. A cancelled one
    // has returned before this and leaves the totals unset.
    progress.SetTotal(out.count);
    lines.Totals(out.totals);
    return true;
}
