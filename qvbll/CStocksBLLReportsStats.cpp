// Stock statistics: the balance on the eve of the range, the movements in
// it and what is left, per product, with its charts and its print.
#include "CStocksBLL.h"

#include "BllTexts.h"
#include "CBaseBLL.h"
#include "ChartPairs.h"
#include "Money.h"
#include "PrintDataWriter.h"
#include "ScopedTransaction.h"

using BllTexts::Safe;

namespace {

const QString kAllTypes = QStringLiteral("全部类别");

// The ledger row that opens the range for the product (an SQL expression): its
// last row dated before the start (?1), found backwards through
// stocks_index (ProductID, BillDate, SortID), so the cost follows the
// number of products, not the years before the range. The costing numbers
// a product's rows in date order, so that row is the one with the highest
// SortID before the start; a row not yet numbered (NULL) counts only when
// the product has no numbered row before the start.
QString openingRowSql(const QString& product)
{
    const QString last = QStringLiteral("SELECT o.StockID FROM Stocks o WHERE o.ProductID=%1 AND o.BillDate < ?1%2 "
                                        "ORDER BY o.BillDate DESC, o.SortID DESC LIMIT 1")
                             .arg(product);
    return QStringLiteral("coalesce((%1),(%2))")
        .arg(last.arg(QStringLiteral(" AND o.SortID IS NOT NULL")), last.arg(QString()));
}

// The products with their opening row s: the enabled products (Products p)
// when joinProducts, else every product the ledger names, stepped through
// the index one ProductID at a time. The condition filters on s (and p);
// the program keeps a product's name, code and category the same on all
// its ledger rows, so testing the opening row tests the product. %1 in
// grouped stands for the stepping product's id (its opening row's), so
// that a grouping by it follows the order the products are stepped in:
// the products' own rows in id order need no sort of the whole result.
QString openingSql(bool joinProducts, const QString& columns, const QString& condition, const QString& tail = {},
                   const QString& grouped = {})
{
    auto by = [&grouped](const char* id) { return grouped.isEmpty() ? QString() : grouped.arg(QLatin1String(id)); };
    if (joinProducts)
        return QStringLiteral("SELECT %1 FROM Products p CROSS JOIN Stocks s ON s.StockID=%2%4 "
                              "WHERE p.IsDisable=0%3%5")
            .arg(columns, openingRowSql(QStringLiteral("p.ProductID")), condition, tail, by("p.ProductID"));
    return QStringLiteral("WITH RECURSIVE ids(id) AS (SELECT min(ProductID) FROM Stocks UNION ALL "
                          "SELECT (SELECT min(x.ProductID) FROM Stocks x WHERE x.ProductID > ids.id) FROM ids "
                          "WHERE ids.id IS NOT NULL) "
                          "SELECT %1 FROM ids CROSS JOIN Stocks s ON s.StockID=%2%4 WHERE ids.id IS NOT NULL%3%5")
        .arg(columns, openingRowSql(QStringLiteral("ids.id")), condition, tail, by("ids.id"));
}

// ?1 start, ?2 end, then the keyword pattern and the type names: per
// product the balance on the eve of the range (its opening row), the
// movements in the range (its rows of the range through the same index)
// and what is left, by ProductID. rounded: amounts rounded to cents per row.
QString summarySql(bool joinProducts, const QString& condition, bool rounded = true)
{
    const QString amount = rounded ? QStringLiteral("round(%1,2)") : QStringLiteral("%1");
    const QString pre = amount.arg(QStringLiteral("s.LastAmount"));
    const QString in = QStringLiteral("sum(%1)").arg(amount.arg(QStringLiteral("m.InAmount")));
    const QString out = QStringLiteral("sum(%1)").arg(amount.arg(QStringLiteral("m.OutAmount")));
    const QString columns =
        QStringLiteral("s.ProductID AS ProductID, s.ProductName AS ProductName, s.ProductCode AS ProductCode, "
                       "s.UnitName AS UnitName, s.LastCount AS PreCount, %1 AS PreAmount, "
                       "sum(m.InCount) AS InCount, %2 AS InAmount, sum(m.OutCount) AS OutCount, %3 AS OutAmount, "
                       "s.LastCount+ifnull(sum(m.InCount),0)-ifnull(sum(m.OutCount),0) AS LastCount, "
                       "%1+ifnull(%2,0)-ifnull(%3,0) AS LastAmount")
            .arg(pre, in, out);
    const QString movements =
        QStringLiteral(" LEFT JOIN Stocks m ON m.ProductID=s.ProductID AND m.BillDate BETWEEN ?1 AND ?2");
    return openingSql(joinProducts, columns, condition, movements, QStringLiteral(" GROUP BY %1 ORDER BY %1"));
}

// The rows of summarySql with the products joined: one per enabled product
// whose opening row passes the filter; the movements are not summed.
QString summaryCountSql(const QString& condition)
{
    return openingSql(true, QStringLiteral("count(*)"), condition);
}

}  // namespace

QStringList CStocksBLL::TypeNames(CppSQLite3DB& db, const QString& typeName)
{
    CBaseBLL base;
    QString err;
    const int id = base.GetADBaseDataID(db, typeName, 1, err);
    QString names;
    const QString children = base.GetBaseChildIDsByID(db, QString::number(id), 1, names);
    QString list = typeName;
    if (!children.isEmpty() && !names.isEmpty())
        list += QLatin1Char(',') + names;
    QStringList parts;
    CSysBLL::splitString(list, ',', parts);
    QStringList out;
    for (const QString& part : parts) {
        const QString name = Safe(part);
        if (!name.isEmpty())
            out << name;
    }
    return out;
}

QString CStocksBLL::GetTypeNamelst(CppSQLite3DB& db, QString typeName)
{
    return TypeNames(db, typeName).join(QStringLiteral("','"));
}

CppSQLite3Query CStocksBLL::StockSummary(CppSQLite3DB& db, const QString& keyword, const QString& startDate,
                                         const QString& endDate, const QString& typeName, bool chart,
                                         const QString& wrap, long* count)
{
    const QString key = Safe(keyword);
    const bool byKey = !key.isEmpty();
    const bool byType = !typeName.isEmpty() && typeName != kAllTypes;
    SqlParams filter;  // the keyword pattern, then the type names
    if (byKey)
        filter.emplace_back(BllTexts::Contains(key));
    const QStringList names = byType ? TypeNames(db, typeName) : QStringList();
    for (const QString& name : names)
        filter.emplace_back(name);
    // The filter's marks follow the dates the statement names before them.
    auto condition = [&](int first) {
        QString text;
        if (byKey)
            text += QStringLiteral(" AND (s.ProductName LIKE ?%1 OR s.ProductCode LIKE ?%1 OR s.SearchCode LIKE ?%1)")
                        .arg(first++);
        if (byType) {
            QStringList marks;
            for (qsizetype i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?%1").arg(first++);
            text += QStringLiteral(" AND s.TypeName IN (%1)").arg(marks.join(QLatin1Char(',')));
            if (!byKey)
                text += QStringLiteral(" AND s.TypeName=p.TypeName");
        }
        return text;
    };
    SqlParams params{Safe(startDate), Safe(endDate)};
    params.insert(params.end(), filter.begin(), filter.end());
    // The charts read the ledger alone when a keyword is given (stopped
    // products included); the statistics always keep to enabled products.
    const bool join = !chart || !byKey;
    QString sql = summarySql(join, condition(3));
    if (!wrap.isEmpty())
        sql = wrap.arg(sql);
    if (count && join && wrap.isEmpty()) {
        SqlParams countParams{params.front()};
        countParams.insert(countParams.end(), filter.begin(), filter.end());
        *count = db.execScalar(summaryCountSql(condition(2)), countParams);
    } else if (count) {
        *count = db.execScalar(QStringLiteral("select count(*) from (%1)").arg(sql), params);
    }
    return db.execQuery(sql, params);
}

CppSQLite3Query CStocksBLL::GetStocks(CppSQLite3DB& db, QString keyword, QString startDate, QString endDate,
                                      long& count, QString typeName)
{
    try {
        long rows = 0;
        CppSQLite3Query q = StockSummary(db, keyword, startDate, endDate, typeName, false, {}, &rows);
        count = rows;
        return q;
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(e.errorMessage(), LOG_LEVEL_INFO, true);
    }
    return {};
}

CppSQLite3Query CStocksBLL::GetStocksUncounted(CppSQLite3DB& db, const QString& keyword, const QString& startDate,
                                               const QString& endDate, const QString& typeName)
{
    return StockSummary(db, keyword, startDate, endDate, typeName, false, {}, nullptr);
}

long CStocksBLL::CountEnabledProducts(CppSQLite3DB& db)
{
    return db.execScalar(QStringLiteral("SELECT count(*) FROM Products WHERE IsDisable=0;"));
}

CppSQLite3Query CStocksBLL::GetStocks(CppSQLite3DB& db, const CppSQLite3Query& /*unused*/, QString startDate,
                                      QString endDate)
{
    // Every product, stopped ones included, without rounding.
    return db.execQuery(summarySql(false, {}, false), {Safe(startDate), Safe(endDate)});
}

CppSQLite3Query CStocksBLL::GetStocksOrderByAmount(CppSQLite3DB& db, QString keyword, QString startDate,
                                                   QString endDate, QString typeName)
{
    // Only products changed since their last costing have anything to cost,
    // which the costing's own index answers without reading the ledger.
    if (IsHaveNewData(db) > 0)
        CaculateCost(db);
    return StockSummary(db, keyword, startDate, endDate, typeName, true,
                        QStringLiteral("select * from (%1) t where t.LastAmount >= 0 order by t.LastAmount desc"),
                        nullptr);
}

CppSQLite3Query CStocksBLL::GetStocksOrderByCount(CppSQLite3DB& db, QString keyword, QString startDate,
                                                  QString endDate)
{
    // Only products changed since their last costing have anything to cost,
    // which the costing's own index answers without reading the ledger.
    if (IsHaveNewData(db) > 0)
        CaculateCost(db);
    return StockSummary(db, keyword, startDate, endDate, {}, true,
                        QStringLiteral("select * from (%1) t order by t.LastCount desc"), nullptr);
}

int CStocksBLL::GetCostChartData(CppSQLite3DB& db, int n, QString startDate, QString endDate, QString keyword,
                                 std::vector<ChartEntry>& table, QString& errText, QString typeName,
                                 bool wholeNames)
{
    table.clear();
    try {
        CppSQLite3Query q = GetStocksOrderByAmount(db, keyword, startDate, endDate, typeName);
        if (q.eof())
            return -1;
        for (int i = 0; !q.eof(); q.nextRow(), ++i) {
            if (i >= n)
                continue;
            const double value = q.getFloatField(QStringLiteral("PreAmount")) +
                                 q.getFloatField(QStringLiteral("InAmount")) -
                                 q.getFloatField(QStringLiteral("OutAmount"));
            const QString name = q.getStringField(QStringLiteral("ProductName"));
            table.push_back(ChartPairs::Make(wholeNames ? name : ChartPairs::ShortName(name), value));
        }
        return 0;
    } catch (const CppSQLite3Exception& e) {
        BllTexts::LogMessage(e, errText);
    }
    return -1;
}

int CStocksBLL::GetWareChartData(CppSQLite3DB& db, int n, QString startDate, QString endDate, QString keyword,
                                 std::vector<ChartEntry>& table, QString& errText)
{
    table.clear();
    try {
        CppSQLite3Query q = GetStocksOrderByCount(db, keyword, startDate, endDate);
        for (int i = 0; !q.eof() && i < n; q.nextRow(), ++i) {
            const double value = q.getFloatField(QStringLiteral("PreCount")) +
                                 q.getFloatField(QStringLiteral("InCount")) -
                                 q.getFloatField(QStringLiteral("OutCount"));
            table.push_back(ChartPairs::Make(q.getStringField(QStringLiteral("ProductName")), value));
        }
        return 0;
    } catch (const CppSQLite3Exception& e) {
        BllTexts::LogMessage(e, errText);
    }
    return -1;
}

void CStocksBLL::InsertPrintDataByInfo(CppSQLite3DB& db, QString keyword, QString startDate, QString endDate,
                                       QString billType, long headerBlocks, long& lastEntry, QString typeName)
{
    try {
        ScopedTransaction unit(db);
        long rows = lastEntry;
        CppSQLite3Query q = StockSummary(db, keyword, startDate, endDate, typeName, false, {}, &rows);
        lastEntry = rows;
        const PrintDataWriter::Decimals places = PrintDataWriter::ReadDecimals(db);
        PrintDataWriter out(db, billType);
        using W = PrintDataWriter;
        int entry = 1;
        for (long block = 1; block <= headerBlocks; ++block) {
            const int b = int(block);
            out.Put(0, QStringLiteral("BillSdt"), startDate, W::kText, b);
            out.Put(0, QStringLiteral("BillEdt"), endDate, W::kText, b);
            out.PutShop(0, b);
            double pre = 0, preAmount = 0, in = 0, inAmount = 0, outCount = 0, outAmount = 0;
            entry = 1;
            for (; !q.eof(); q.nextRow(), ++entry) {
                out.PutColumns(entry, q, {"ProductName", "ProductCode", "UnitName"});
                out.PutColumns(entry, q, {"PreCount"}, W::kCount);
                out.PutColumns(entry, q, {"PreAmount"}, W::kMoney);
                out.PutColumns(entry, q, {"InCount"}, W::kCount);
                out.PutColumns(entry, q, {"InAmount"}, W::kMoney);
                out.PutColumns(entry, q, {"OutCount"}, W::kCount);
                out.PutColumns(entry, q, {"OutAmount"}, W::kMoney);
                out.PutColumns(entry, q, {"LastCount"}, W::kCount);
                out.PutColumns(entry, q, {"LastAmount"}, W::kMoney);
                out.PutRowNo(entry);
                auto field = [&](const char* name) { return q.getFloatField(QLatin1String(name)); };
                pre += Money::Round(field("PreCount"), places.count);
                preAmount += Money::Round(field("PreAmount"), places.money);
                in += Money::Round(field("InCount"), places.count);
                inAmount += Money::Round(field("InAmount"), places.money);
                outCount += Money::Round(field("OutCount"), places.count);
                outAmount += Money::Round(field("OutAmount"), places.money);
            }
            out.PutNumber(entry, QStringLiteral("SumPreCount"), pre, W::kCount, b);
            out.PutNumber(entry, QStringLiteral("SumPreAmount"), preAmount, W::kMoney, b);
            out.PutNumber(entry, QStringLiteral("SumInCount"), in, W::kCount, b);
            out.PutNumber(entry, QStringLiteral("SumInAmount"), inAmount, W::kMoney, b);
            out.PutNumber(entry, QStringLiteral("SumOutCount"), outCount, W::kCount, b);
            out.PutNumber(entry, QStringLiteral("SumOutAmount"), outAmount, W::kMoney, b);
            out.PutNumber(entry, QStringLiteral("SumLastCount"), in + pre - outCount, W::kCount, b);
            out.PutNumber(entry, QStringLiteral("SumLastAmount"), inAmount + preAmount - outAmount, W::kMoney, b);
        }
        lastEntry = entry;
        q.finalize();
        unit.commit();
    } catch (const CppSQLite3Exception& e) {
        // The unit rolled back: nothing is left to print.
        lastEntry = 0;
        CSuperLog::WriteLog(e.errorMessage(), LOG_LEVEL_INFO, true);
    }
}
