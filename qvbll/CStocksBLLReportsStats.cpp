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

// ?1 start, ?2 end, then the keyword pattern and the type names. The balance
// before the range is the product's row with the highest SortID dated
// before the start (SQLite takes the bare columns from the max() row).
// Both parts read the ledger in its stored order and group it: going
// through it product by product by the ProductID index costs a table
// lookup per row, several times slower on a shop of some years.
QString summarySql(bool joinProducts, const QString& condition)
{
    const QString join = joinProducts
                             ? QStringLiteral(" INNER JOIN Products p ON p.ProductID=s.ProductID AND p.IsDisable=0")
                             : QString();
    return QStringLiteral(
               "SELECT pre.ProductID, pre.ProductName, pre.ProductCode, pre.UnitName, pre.PreCount, pre.PreAmount, "
               "mv.InCount, mv.InAmount, mv.OutCount, mv.OutAmount, "
               "pre.PreCount+ifnull(mv.InCount,0)-ifnull(mv.OutCount,0) AS LastCount, "
               "pre.PreAmount+ifnull(mv.InAmount,0)-ifnull(mv.OutAmount,0) AS LastAmount "
               "FROM (SELECT s.ProductID, s.ProductName, s.ProductCode, s.UnitName, max(s.SortID) AS PreSortID, "
               "s.LastCount AS PreCount, round(s.LastAmount,2) AS PreAmount FROM Stocks s NOT INDEXED%1 "
               "WHERE s.BillDate < ?1%2 GROUP BY s.ProductID) pre "
               "LEFT JOIN (SELECT s.ProductID, sum(s.InCount) AS InCount, sum(round(s.InAmount,2)) AS InAmount, "
               "sum(s.OutCount) AS OutCount, sum(round(s.OutAmount,2)) AS OutAmount FROM Stocks s NOT INDEXED%1 "
               "WHERE s.BillDate BETWEEN ?1 AND ?2%2 GROUP BY s.ProductID) mv ON mv.ProductID=pre.ProductID")
        .arg(join, condition);
}

// The rows of summarySql with the products joined: one per enabled product
// with a ledger row before the start (?1); a lookup by the index per
// product counts them without summing the ledger a second time.
QString summaryCountSql(const QString& condition)
{
    return QStringLiteral("SELECT count(*) FROM Products p WHERE p.IsDisable=0 AND EXISTS (SELECT 1 FROM Stocks s "
                          "WHERE s.ProductID=p.ProductID AND s.BillDate < ?1%1)")
        .arg(condition);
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
    else
        sql += QStringLiteral(" ORDER BY pre.ProductID");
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

CppSQLite3Query CStocksBLL::GetStocks(CppSQLite3DB& db, const CppSQLite3Query& /*unused*/, QString startDate,
                                      QString endDate)
{
    // Every product, stopped ones included, without rounding.
    return db.execQuery(
        QStringLiteral("SELECT pre.ProductID, pre.ProductName, pre.ProductCode, pre.UnitName, pre.PreCount, "
                       "pre.PreAmount, mv.InCount, mv.InAmount, mv.OutCount, mv.OutAmount, "
                       "pre.PreCount+ifnull(mv.InCount,0)-ifnull(mv.OutCount,0) AS LastCount, "
                       "pre.PreAmount+ifnull(mv.InAmount,0)-ifnull(mv.OutAmount,0) AS LastAmount "
                       "FROM (SELECT ProductID, ProductName, ProductCode, UnitName, max(SortID) AS PreSortID, "
                       "LastCount AS PreCount, LastAmount AS PreAmount FROM Stocks WHERE BillDate < ?1 "
                       "GROUP BY ProductID) pre LEFT JOIN (SELECT ProductID, sum(InCount) AS InCount, "
                       "sum(InAmount) AS InAmount, sum(OutCount) AS OutCount, sum(OutAmount) AS OutAmount "
                       "FROM Stocks WHERE BillDate BETWEEN ?1 AND ?2 GROUP BY ProductID) mv "
                       "ON mv.ProductID=pre.ProductID"),
        {Safe(startDate), Safe(endDate)});
}

CppSQLite3Query CStocksBLL::GetStocksOrderByAmount(CppSQLite3DB& db, QString keyword, QString startDate,
                                                   QString endDate, QString typeName)
{
    if (db.execScalar(QStringLiteral("select count(1) from Stocks where  IsCale = 0")) > 0)
        CaculateCost(db);
    return StockSummary(db, keyword, startDate, endDate, typeName, true,
                        QStringLiteral("select * from (%1) t where t.LastAmount >= 0 order by t.LastAmount desc"),
                        nullptr);
}

CppSQLite3Query CStocksBLL::GetStocksOrderByCount(CppSQLite3DB& db, QString keyword, QString startDate,
                                                  QString endDate)
{
    if (db.execScalar(QStringLiteral("select count(1) from Stocks where  IsCale = 0")) > 0)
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
