// One product's stock ledger: the opening line, the costed rows of the
// range, browsing between products and the print.
#include "CStocksBLL.h"

#include "BllFailure.h"
#include "BllList.h"
#include "BllTexts.h"
#include "Money.h"
#include "PrintDataWriter.h"
#include "ScopedTransaction.h"

using BllTexts::Safe;

namespace {

// ?1 the opening row, ?2 the product, ?3..?4 the range. Column 2 is SortID,
// by which the lines come: the opening line first.
const QString kLedgerSql = QStringLiteral(
    "SELECT '' AS StockID, SortID, '期初结存' AS BillType, '' AS BillDate, '' AS BillCode, '' AS BillItemID, "
    "'' AS ProductID, ProductName, '' AS ProductCode, '' AS SearchCode, '' AS CompanyID, '' AS CompanyCode, "
    "'' AS CompanyName, '' AS TypeID, '' AS TypeName, '' AS UnitID, '' AS UnitName, '' AS InCount, '' AS InPrice, "
    "'' AS InAmount, '' AS OutCount, '' AS OutPrice, '' AS OutAmount, LastCount, LastPrice, LastAmount, "
    "'' AS IsSystem, '' AS IsVirtual, '' AS IsCale, '' AS SyncState, '' AS UserID, '' AS UserName, "
    "'' AS CreateDate, '' AS LastUpdateDate FROM Stocks WHERE StockID=?1 "
    "UNION SELECT StockID, SortID, BillType, BillDate, BillCode, BillItemID, ProductID, ProductName, ProductCode, "
    "SearchCode, CompanyID, CompanyCode, CompanyName, TypeID, TypeName, UnitID, UnitName, InCount, InPrice, "
    "round(InAmount,2) AS InAmount, OutCount, OutPrice, round(OutAmount,2) AS OutAmount, LastCount, LastPrice, "
    "round(LastAmount,2) AS LastAmount, IsSystem, IsVirtual, IsCale, SyncState, UserID, UserName, CreateDate, "
    "LastUpdateDate FROM Stocks WHERE ProductID=?2 AND BillDate BETWEEN ?3 AND ?4 ORDER BY 2");

}  // namespace

// Brings the costing up to date, looks up the row that opens the range, then runs kLedgerSql with
// it. The print reads its lines through this method too, so a change here alters both. A database
// error in the look-up or the list is reported here and ends in a null query, while one raised by
// the costing passes on to the caller.
CppSQLite3Query CStocksBLL::GetStocksByProduct(CppSQLite3DB& db, int productId, QString startDate, QString endDate,
                                               long& count)
{
    // Costing comes first because it numbers the rows: the look-up below and the order of the list
    // both depend on SortID. Only this product is costed.
    if (IsHaveNewData(db) == 1)
        CaculateCost(db, productId);
    startDate = Safe(startDate);
    endDate = Safe(endDate);
    try {
        // Strictly before the start, while the range includes both its ends, so no row is used
        // twice. For a range from the 5th, a row of the 4th can open the list and a row of the 5th
        // is a movement. Of several earlier rows the one with the highest SortID wins, as its
        // balance is the latest.
        const int opening = db.execScalar(QStringLiteral("SELECT StockID FROM Stocks WHERE ProductID=? AND "
                                                         "BillDate < ? ORDER BY SortID DESC LIMIT 1;"),
                                          {productId, startDate});
        return BllList::Counted(db, kLedgerSql, {opening, productId, startDate, endDate}, count);
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Message(e);
    }
    return {};
}

// Ledger rows dated strictly before the given day, with the three texts as optional exact matches.
// Unlike the other overload it starts no costing, so the rows come as they are stored.
CppSQLite3Query CStocksBLL::GetStocksByProduct(CppSQLite3DB& db, QString productCode, QString productName,
                                               QString typeName, QString date, QString /*unused*/)
{
    QString sql = QStringLiteral("SELECT * FROM Stocks WHERE BillDate < ?");
    SqlParams params{Safe(date)};
    const std::pair<const char*, QString> filters[] = {
        {"ProductName", Safe(productName)}, {"ProductCode", Safe(productCode)}, {"TypeName", Safe(typeName)}};
    // The statement and the values grow together, so each plain mark meets its own value. With
    // only a type name given, the text ends in BillDate < ? AND TypeName=? and the values are the
    // date, then the type. Column names come from the fixed table above; the caller's texts are
    // bound, not pasted in.
    for (const auto& [column, value] : filters) {
        if (value.isEmpty())
            continue;
        sql += QStringLiteral(" AND %1=?").arg(QLatin1String(column));
        params.emplace_back(value);
    }
    return db.execQuery(sql + QStringLiteral(" ORDER BY BillDate, BillType;"), params);
}

// Steps to the neighbouring product by ProductID among local, enabled products that match the
// category and keyword. With matching ids 3, 7 and 9, going on from 7 gives 9 and going back gives
// 3; going on from 9 finds no row and gives 9 again, so the caller stays where it is.
int CStocksBLL::GetPreNextProductID(CppSQLite3DB& db, int productId, QString typeName, QString keyword, bool next)
{
    // This text means all categories and is no stored category to search for.
    if (typeName == QStringLiteral("全部类别"))
        typeName.clear();
    const QString key = BllTexts::Contains(keyword);
    // The sort direction must turn with the comparison: going back with ASC would jump to the
    // smallest id instead of the nearest. The ifnull keeps products without a category, since NULL
    // LIKE a pattern is not true.
    const QString sql = QStringLiteral(
                            "SELECT ProductID FROM Products WHERE ProductID %1 ?1 AND IsLocal=1 AND IsDisable=0 AND "
                            "ifnull(TypeName,'') LIKE ?2 AND (ProductName LIKE ?3 OR ProductCode LIKE ?3 OR "
                            "SearchCode LIKE ?3) ORDER BY ProductID %2 LIMIT 1;")
                            .arg(next ? QStringLiteral(">") : QStringLiteral("<"),
                                 next ? QStringLiteral("ASC") : QStringLiteral("DESC"));
    CppSQLite3Query q = db.execQuery(sql, {productId, BllTexts::Contains(typeName), key});
    return q.eof() ? productId : q.getIntField(0);
}

// Entry 0 takes the heading, entries from 1 the ledger lines, and the entry after the last line
// the totals. Everything is written in one transaction.
void CStocksBLL::InsertPrintDataByID(CppSQLite3DB& db, int productId, QString startDate, QString endDate,
                                     QString billType, long headerBlocks, long& lastEntry)
{
    using W = PrintDataWriter;
    try {
        ScopedTransaction unit(db);
        CppSQLite3Query q = GetStocksByProduct(db, productId, startDate, endDate, lastEntry);
        const W::Decimals places = W::ReadDecimals(db);
        W out(db, billType);
        const QString name =
            db.execScalarStr(QStringLiteral("SELECT ProductName FROM Products WHERE ProductID=?;"), {productId});
        int entry = 1;
        // A null query, which GetStocksByProduct returns after reporting an error, writes no
        // block.
        for (long block = 1; !q.isNull() && block <= headerBlocks; ++block) {
            const int b = int(block);
            out.Put(0, QStringLiteral("BillSdt"), startDate, W::kText, b);
            out.Put(0, QStringLiteral("BillEdt"), endDate, W::kText, b);
            out.Put(0, QStringLiteral("ProductName"), name, W::kText, b);
            out.PutShop(0, b);
            double openCount = 0, openAmount = 0, in = 0, inAmount = 0, outCount = 0, outAmount = 0;
            entry = 1;
            for (; !q.eof(); q.nextRow(), ++entry) {
                auto number = [&](const char* column) { return q.getFloatField(QLatin1String(column)); };
                // The first line only seeds the running balance; it gets no in or out figures.
                if (entry == 1) {
                    openCount = Money::Round(number("LastCount"), places.count);
                    openAmount = Money::Round(number("LastAmount"), places.money);
                } else if (q.getStringField(QStringLiteral("BillType")).contains(QStringLiteral("进货"))) {
                    out.PutColumns(entry, q, {"InCount"}, W::kCount);
                    out.PutColumns(entry, q, {"InPrice"}, W::kPrice);
                    out.PutColumns(entry, q, {"InAmount"}, W::kMoney);
                    // A line without quantity leaves both totals alone, its amount included. The
                    // others are rounded before adding: with one decimal for counts, two lines of
                    // 1.24 add up to 2.4, not 2.48.
                    if (!Money::IsZero(number("InCount"))) {
                        in += Money::Round(number("InCount"), places.count);
                        inAmount += Money::Round(number("InAmount"), places.money);
                    }
                } else {
                    out.PutColumns(entry, q, {"OutCount"}, W::kCount);
                    out.PutColumns(entry, q, {"OutPrice"}, W::kPrice);
                    out.PutColumns(entry, q, {"OutAmount"}, W::kMoney);
                    if (!Money::IsZero(number("OutCount"))) {
                        outCount += Money::Round(number("OutCount"), places.count);
                        outAmount += Money::Round(number("OutAmount"), places.money);
                    }
                }
                out.PutColumns(entry, q, {"BillType", "BillDate", "BillCode", "CompanyName"});
                out.PutColumns(entry, q, {"LastCount"}, W::kCount);
                out.PutColumns(entry, q, {"LastPrice"}, W::kPrice);
                // Worked out from the rounded running totals instead of the stored LastAmount, so
                // the last line agrees with SumLastAmount. An opening of 100, a purchase of 50 and
                // an issue of 30 print 100, 150 and 120.
                out.PutNumber(entry, QStringLiteral("LastAmount"), openAmount + inAmount - outAmount, W::kMoney);
                out.PutRowNo(entry);
            }
            out.PutNumber(entry, QStringLiteral("SumInCount"), in, W::kCount, b);
            out.PutNumber(entry, QStringLiteral("SumOutCount"), outCount, W::kCount, b);
            out.PutNumber(entry, QStringLiteral("SumInAmount"), inAmount, W::kMoney, b);
            out.PutNumber(entry, QStringLiteral("SumOutAmount"), outAmount, W::kMoney, b);
            out.PutNumber(entry, QStringLiteral("SumLastCount"), openCount + in - outCount, W::kCount, b);
            out.PutNumber(entry, QStringLiteral("SumLastAmount"), openAmount + inAmount - outAmount, W::kMoney, b);
        }
        // The totals' entry counts as well: with one block, an opening line and two movements fill
        // entries 1 to 3, and lastEntry is 4.
        lastEntry = entry;
        q.finalize();
        unit.commit();
    } catch (const CppSQLite3Exception& e) {
        // The unit rolled back: nothing is left to print.
        lastEntry = 0;
        CSuperLog::WriteLog(e.errorMessage(), LOG_LEVEL_INFO, true);
    }
}
