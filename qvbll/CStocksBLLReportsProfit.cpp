// Profit of the sales: sale amount against the costed amount of the sale
// rows of the ledger, by customer, by product and line by line.
#include "CStocksBLL.h"

#include "BllFailure.h"
#include "BllList.h"
#include "BllTexts.h"
#include "ChartPairs.h"
#include "Money.h"
#include "PrintDataWriter.h"
#include "ScopedTransaction.h"

using BllTexts::Safe;

namespace {

// Passed to ProfitPrint as a plain int. The two detail layouts print the same columns and differ
// in what the keyword searches and in how the rows are sorted.
enum Layout { kByCustomer = 0, kByProduct = 1, kDetailCustomer = 2, kDetailProduct = 3 };

// The sale rows with their filters: ?1 the keyword pattern (when filtered),
// ?2 start, ?3 end. roundSale: the sale amount rounded to cents per row.
QString saleRows(bool byCustomer, bool keyword, bool start, bool end, bool roundSale)
{
    // Each filter keeps its fixed number even when others are left out, so the flags given here
    // must be the ones params() worked out for the same values.
    QString filters;
    // In the ledger rows SearchCode belongs to the product, so a customer's search code has to be
    // looked up in Companies and led back to the rows through the company name.
    if (keyword)
        filters += byCustomer ? QStringLiteral(" AND (CompanyName LIKE ?1 OR CompanyName IN (SELECT CompanyName "
                                               "FROM Companies WHERE CompanyType IN (1,2) AND SearchCode LIKE ?1))")
                              : QStringLiteral(" AND (ProductName LIKE ?1 OR SearchCode LIKE ?1)");
    if (start)
        filters += QStringLiteral(" AND BillDate >= ?2");
    if (end)
        filters += QStringLiteral(" AND BillDate <= ?3");
    // The cost is rounded to cents on each row in every form; only the sale amount depends on
    // roundSale. Two sales of 1.004 sum to 2.00 when rounded and to 2.008 when not.
    return QStringLiteral("SELECT BillDate, BillCode, ProductCode, ProductName, CompanyName, TypeName, OutCount, "
                          "UnitName, LastPrice, SalePrice, OutPrice, round(OutAmount,2) AS OutAmount, %1 AS SaleAmount "
                          "FROM Stocks WHERE BillType='出货'%2")
        .arg(roundSale ? QStringLiteral("round(SaleAmount,2)") : QStringLiteral("SaleAmount"), filters);
}

// Rates in percent of the absolute sale sum, 0 without sales; the by-profit
// forms take the sum itself and only when it is above 0.
QString sums(const QString& keys, const QString& rows, bool byProfit)
{
    // Multiplying by 1.0 avoids SQLite's integer division. Dividing by the absolute sum keeps the
    // sign of the profit: returns of -100 with a cost of -80 give a profit of -20 and a rate of
    // -20, where the signed sum would give +20. The by-profit form shows 0 for the same group.
    const QString rate = byProfit ? QStringLiteral("CASE WHEN sum(SaleAmount) > 0 THEN "
                                                   "sum(SaleAmount-OutAmount)*1.0/sum(SaleAmount)*100 ELSE 0 END")
                                  : QStringLiteral("CASE WHEN abs(sum(SaleAmount)) < 0.000000005 THEN 0 ELSE "
                                                   "sum(SaleAmount-OutAmount)*1.0/abs(sum(SaleAmount))*100 END");
    return QStringLiteral("SELECT %1, sum(OutCount) AS OutCount, sum(SaleAmount) AS SaleAmount, "
                          "sum(OutAmount) AS CostAmount, sum(SaleAmount-OutAmount) AS Profit, %2 AS ProfitRate "
                          "FROM (%3) GROUP BY %1")
        .arg(keys, rate, rows);
}

// Builds the values for ?1 to ?3 and tells the caller which filters to put into the statement.
// SQLite counts parameters up to the highest number used, so a gap in front still needs its place:
// with only an end date all three values stay, although ?1 and ?2 do not appear. With only a
// keyword one value is left, and with nothing given none.
SqlParams params(const QString& keyword, const QString& start, const QString& end, bool& hasKey, bool& hasStart,
                 bool& hasEnd)
{
    hasKey = !keyword.isEmpty();
    hasStart = !start.isEmpty();
    hasEnd = !end.isEmpty();
    SqlParams p{BllTexts::Contains(keyword), start, end};
    // Unused trailing parameters cannot be bound: keep only up to the last used.
    const int used = hasEnd ? 3 : hasStart ? 2 : hasKey ? 1 : 0;
    p.resize(size_t(used));
    return p;
}

// The rate is already in percent, so it is not scaled again: 20 becomes 20.00%.
QString rateText(double rate) { return QString::asprintf("%.2f%%", rate); }

}  // namespace

// Common core of the four sum lists and the charts: params() decides the filters, saleRows()
// selects the rows and sums() groups them. Database errors are not caught here; they reach the
// caller, and ProfitChart and ProfitPrint rely on that to report them.
CppSQLite3Query CStocksBLL::ProfitSums(CppSQLite3DB& db, bool byCustomer, bool byProfit, QString keyword,
                                       QString startDate, QString endDate, long& count)
{
    bool key = false, start = false, end = false;
    const SqlParams p = params(Safe(keyword), Safe(startDate), Safe(endDate), key, start, end);
    // Only the customer list in name order adds up unrounded sale amounts; the three other forms
    // round each row first. The same customer can therefore differ slightly between the two
    // orders.
    const QString rows = saleRows(byCustomer, key, start, end, byProfit || !byCustomer);
    // These are both the grouping and the leading output columns. A product sold under two unit
    // names makes two rows.
    const QString keys = byCustomer ? QStringLiteral("CompanyName")
                                    : QStringLiteral("ProductCode, ProductName, UnitName");
    QString sql = sums(keys, rows, byProfit);
    if (byProfit) {
        // Groups with a loss are dropped, those with a profit of exactly 0 stay, and the count
        // covers only what is left.
        sql = QStringLiteral("select * from (%1 ORDER BY Profit DESC) a where a.Profit >= 0.0").arg(sql);
        return BllList::Counted(db, sql, p, count);
    }
    sql += byCustomer ? QStringLiteral(" ORDER BY CompanyName ASC") : QStringLiteral(" ORDER BY ProductName ASC");
    // One row per group: counting the distinct keys spares summing the
    // sale rows twice.
    count = db.execScalar(QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT %1 FROM (%2))").arg(keys, rows), p);
    // Both statements are built on the same rows text, so the same values fit both. DISTINCT and
    // GROUP BY each treat NULL keys as equal, which keeps the count in step with the list.
    return db.execQuery(sql, p);
}

// By customer name, groups with a loss included.
CppSQLite3Query CStocksBLL::GetProfitSumByCust(CppSQLite3DB& db, QString keyword, QString startDate,
                                               QString endDate, long& count)
{
    return ProfitSums(db, true, false, keyword, startDate, endDate, count);
}

// By product name, groups with a loss included.
CppSQLite3Query CStocksBLL::GetProfitSumByProd(CppSQLite3DB& db, QString keyword, QString startDate,
                                               QString endDate, long& count)
{
    return ProfitSums(db, false, false, keyword, startDate, endDate, count);
}

// Highest profit first, without the customers that made a loss.
CppSQLite3Query CStocksBLL::GetProfitSumByCustOrderByProfit(CppSQLite3DB& db, QString keyword, QString startDate,
                                                            QString endDate, long& count)
{
    return ProfitSums(db, true, true, keyword, startDate, endDate, count);
}

// Highest profit first, without the products that made a loss.
CppSQLite3Query CStocksBLL::GetProfitSumByProdOrderByProfit(CppSQLite3DB& db, QString keyword, QString startDate,
                                                            QString endDate, long& count)
{
    return ProfitSums(db, false, true, keyword, startDate, endDate, count);
}

// One row per sale line. Mode 1 searches and sorts by customer, any other value by product. A
// database error is reported here and gives a null query, unlike in ProfitSums, where it is thrown
// on.
CppSQLite3Query CStocksBLL::GetProfitDetailByCustProd(CppSQLite3DB& db, int mode, QString keyword,
                                                      QString startDate, QString endDate, long& count)
{
    bool key = false, start = false, end = false;
    SqlParams p = params(Safe(keyword), Safe(startDate), Safe(endDate), key, start, end);
    // The statement below always contains ?1, so one value must be there. When a date is given,
    // params() has already kept the pattern in first place.
    if (p.empty())
        p.emplace_back(QStringLiteral("%%"));  // the keyword filter stands even when empty
    const bool byCustomer = mode == 1;
    // The sale amount stays unrounded while the cost comes rounded to cents. A line sold for 50
    // with a cost of 40 shows a profit of 10 and a rate of 20.
    const QString sql =
        QStringLiteral("SELECT BillDate, BillCode, ProductCode, ProductName, CompanyName, TypeName, OutCount, "
                       "UnitName, LastPrice, SalePrice, OutPrice, OutAmount, SaleAmount, OutAmount AS CostAmount, "
                       "SaleAmount-OutAmount AS Profit, CASE WHEN abs(SaleAmount) < 0.000000005 THEN 0 ELSE "
                       "(SaleAmount-OutAmount)*1.0/abs(SaleAmount)*100 END AS ProfitRate FROM (%1)%2")
            .arg(saleRows(byCustomer, true, start, end, false),
                 byCustomer ? QStringLiteral(" ORDER BY CompanyName,BillDate,ProductName  ASC ")
                            : QStringLiteral(" ORDER BY ProductName ,BillDate ASC "));
    try {
        return BllList::Counted(db, sql, p, count);
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Message(e);
    }
    return {};
}

// Fills the table with the first n groups by profit, but returns how many groups there are in all:
// with 12 profitable customers and n of 5, the table gets 5 entries and the result is 12. A
// failure gives -1 and its text in errText.
int CStocksBLL::ProfitChart(CppSQLite3DB& db, bool byCustomer, int n, QString startDate, QString endDate,
                            QString keyword, std::vector<ChartEntry>& table, QString& errText)
{
    // Emptied before the query, so a failing query leaves no entries of an earlier chart behind.
    table.clear();
    try {
        long count = 0;
        CppSQLite3Query q = ProfitSums(db, byCustomer, true, keyword, startDate, endDate, count);
        const QString nameColumn = byCustomer ? QStringLiteral("CompanyName") : QStringLiteral("ProductName");
        for (int i = 0; !q.eof() && i < n; q.nextRow(), ++i)
            table.push_back(ChartPairs::Make(ChartPairs::ShortName(q.getStringField(nameColumn)),
                                             q.getFloatField(QStringLiteral("Profit"))));
        return int(count);
    } catch (const CppSQLite3Exception& e) {
        BllTexts::LogMessage(e, errText);
    }
    return -1;
}

int CStocksBLL::GetCustProfitChartData(CppSQLite3DB& db, int n, QString startDate, QString endDate, QString keyword,
                                       std::vector<ChartEntry>& table, QString& errText, QString /*unused*/)
{
    return ProfitChart(db, true, n, startDate, endDate, keyword, table, errText);
}

int CStocksBLL::GetProdProfitChartData(CppSQLite3DB& db, int n, QString startDate, QString endDate, QString keyword,
                                       std::vector<ChartEntry>& table, QString& errText, QString /*unused*/)
{
    return ProfitChart(db, false, n, startDate, endDate, keyword, table, errText);
}

// Replaces the contents of the print table with one profit list: rows from entry 1 on, heading and
// totals at entry -1. Returns 0 when committed and -1 when a database error arrives here.
int CStocksBLL::ProfitPrint(CppSQLite3DB& db, int layout, QString keyword, QString startDate, QString endDate,
                            long headerBlocks, const QString& billType, long& lastEntry, QString& errText)
{
    using W = PrintDataWriter;
    errText.clear();
    try {
        ScopedTransaction unit(db);
        // Clears the rows of every bill type, not just this one. It belongs inside the
        // transaction, so that a rollback also brings the former rows back.
        db.execDML(QStringLiteral(" DELETE FROM SysPrintData;"));
        CppSQLite3Query q;
        switch (layout) {
        case kByCustomer: q = GetProfitSumByCust(db, keyword, startDate, endDate, lastEntry); break;
        case kByProduct: q = GetProfitSumByProd(db, keyword, startDate, endDate, lastEntry); break;
        default:
            q = GetProfitDetailByCustProd(db, layout == kDetailCustomer ? 1 : 2, keyword, startDate, endDate,
                                          lastEntry);
        }
        // The customer layout has no quantity column, so it gets no quantity total either.
        const bool counted = layout != kByCustomer;
        W out(db, billType);
        int entry = 1;
        for (long block = 1; !q.isNull() && block <= headerBlocks; ++block) {
            const int b = int(block);
            double sale = 0, cost = 0, profit = 0, count = 0;
            for (; !q.eof(); q.nextRow(), ++entry) {
                auto number = [&](const char* column) { return q.getFloatField(QLatin1String(column)); };
                // Added as the query delivers them, without the rounding per line that the product
                // ledger's print applies.
                sale += number("SaleAmount");
                cost += number("CostAmount");
                profit += number("Profit");
                count += number("OutCount");
                if (layout == kByCustomer) {
                    out.PutColumns(entry, q, {"CompanyName"}, W::kText, b);
                } else if (layout == kByProduct) {
                    out.PutColumns(entry, q, {"ProductName", "ProductCode", "UnitName"}, W::kText, b);
                    out.PutColumns(entry, q, {"OutCount"}, W::kCount, b);
                } else {
                    // Shared by both detail layouts; only here is the sale price of the single
                    // line known, as the sum lists have no such column.
                    out.PutColumns(entry, q, {"BillDate", "CompanyName", "ProductName", "ProductCode", "UnitName"},
                                   W::kText, b);
                    out.PutColumns(entry, q, {"OutCount"}, W::kCount, b);
                    out.PutColumns(entry, q, {"SalePrice"}, W::kPrice, b);
                }
                out.PutColumns(entry, q, {"SaleAmount", "CostAmount", "Profit"}, W::kMoney, b);
                // Written as text because of its percent sign.
                out.Put(entry, QStringLiteral("ProfitRate"), rateText(number("ProfitRate")), W::kText, b);
                out.PutRowNo(entry);
            }
            out.Put(-1, QStringLiteral("BillSdt"), startDate, W::kText, b);
            out.Put(-1, QStringLiteral("BillEdt"), endDate, W::kText, b);
            out.PutNumber(-1, QStringLiteral("SumSaleAmount"), sale, W::kMoney, b);
            out.PutNumber(-1, QStringLiteral("SumCostAmount"), cost, W::kMoney, b);
            out.PutNumber(-1, QStringLiteral("SumProfit"), profit, W::kMoney, b);
            if (counted)
                out.PutNumber(-1, QStringLiteral("SumProdCount"), count, W::kCount, b);
            out.PutShop(-1, b);
        }
        // The loop has already stepped past the last row: three rows leave entry at 4 and
        // lastEntry at 3, and an empty list gives 0. The totals at -1 are not counted.
        lastEntry = entry - 1;
        // Closed before the commit, since an open read statement would keep SQLite's read lock
        // beyond it.
        q.finalize();
        unit.commit();
        return 0;
    } catch (const CppSQLite3Exception& e) {
        // The layouts differ only in the separator between code and message. The log gets both,
        // the caller just the message.
        const QString format = layout == kByCustomer  ? QStringLiteral("打印%1 ,%2")
                               : layout == kByProduct ? QStringLiteral("打印%1 %2")
                                                      : QStringLiteral("打印%1,%2");
        errText = e.errorMessage();
        CSuperLog::WriteLog(format.arg(e.errorCode()).arg(e.errorMessage()), LOG_LEVEL_INFO, true);
    }
    return -1;
}

int CStocksBLL::InsertCustProfitPrintData(CppSQLite3DB& db, QString keyword, QString startDate, QString endDate,
                                          long headerBlocks, QString billType, long& lastEntry, QString& errText)
{
    return ProfitPrint(db, kByCustomer, keyword, startDate, endDate, headerBlocks, billType, lastEntry, errText);
}

int CStocksBLL::InsertProdProfitPrintData(CppSQLite3DB& db, QString keyword, QString startDate, QString endDate,
                                          long headerBlocks, QString billType, long& lastEntry, QString& errText)
{
    return ProfitPrint(db, kByProduct, keyword, startDate, endDate, headerBlocks, billType, lastEntry, errText);
}

// Mode has the same meaning as in GetProfitDetailByCustProd. The bill type is chosen here from the
// mode and not by the caller, so the two detail prints are stored under different types.
int CStocksBLL::InsertItemProfitPrintData(CppSQLite3DB& db, QString keyword, QString startDate, QString endDate,
                                          int mode, long headerBlocks, long& lastEntry, QString& errText)
{
    const bool byCustomer = mode == 1;
    return ProfitPrint(db, byCustomer ? kDetailCustomer : kDetailProduct, keyword, startDate, endDate, headerBlocks,
                       byCustomer ? QStringLiteral("客户利润明细") : QStringLiteral("货品利润明细"), lastEntry,
                       errText);
}
