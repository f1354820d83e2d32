// The stock flow list: every sale and purchase bill line of a range, read
// from the bills, and its print.
#include "CStocksBLL.h"

#include "BllTexts.h"
#include "PrintDataWriter.h"
#include "ScopedTransaction.h"

using BllTexts::Safe;

namespace {

// ?1 start, ?2 end, ?3 partner pattern, ?4 product pattern. A sale counts
// with a customer, a purchase with a supplier.
QString lines(bool sale)
{
    return QStringLiteral(
               "SELECT '%1' AS BillType, A.BillCode, A.%2 AS BillID, B.%3 AS ItemID, A.BillDate, B.ProductCode, "
               "B.ProductID, B.ProductName, B.UnitName, B.ItemCount, B.Amount AS ItemAmount, B.Price, A.BillAmount, "
               "A.CompanyName, A.CompanyID, C.CurAmount, A.CreateDate "
               "FROM %4 A INNER JOIN %5 B ON B.BillCode=A.BillCode INNER JOIN Companies C ON C.CompanyID=A.CompanyID "
               "WHERE C.CompanyType=%6 AND A.BillDate >= ?1 AND A.BillDate <= ?2 "
               "AND (C.CompanyName LIKE ?3 OR C.CompanyCode LIKE ?3 OR C.SearchCode LIKE ?3) "
               "AND (B.ProductName LIKE ?4 OR B.ProductCode LIKE ?4 OR B.SearchCode LIKE ?4)")
        .arg(sale ? QStringLiteral("销售") : QStringLiteral("进货"), sale ? QStringLiteral("SaleID") : QStringLiteral("PurID"),
             sale ? QStringLiteral("SaleItemID") : QStringLiteral("PurItemID"),
             sale ? QStringLiteral("SaleBills") : QStringLiteral("PurBills"),
             sale ? QStringLiteral("SaleBillItems") : QStringLiteral("PurBillItems"),
             sale ? QStringLiteral("1") : QStringLiteral("2"));
}

}  // namespace

CppSQLite3Query CStocksBLL::GetStockList(CppSQLite3DB& db, int kind, QString partnerKey, QString productKey,
                                         QString startDate, QString endDate, long& count)
{
    if (startDate.isEmpty())
        startDate = QStringLiteral("2010-01-01");
    if (endDate.isEmpty())
        endDate = QStringLiteral("2099-12-30");
    QString sql = kind == 1 ? lines(true) : kind == 2 ? lines(false) : lines(true) + QStringLiteral(" UNION ") + lines(false);
    // The lines of one bill come together, in their order: the print puts
    // the bill's own fields on its first line.
    sql = QStringLiteral("SELECT * FROM (%1) ORDER BY BillDate, BillType, BillCode, ItemID").arg(sql);
    const SqlParams params{Safe(startDate), Safe(endDate), BllTexts::Contains(Safe(partnerKey)),
                           BllTexts::Contains(Safe(productKey))};
    CppSQLite3Query n =
        db.execQuery(QStringLiteral(" SELECT COUNT(*) AS rowsCount  FROM ( %1 ) ").arg(sql), params);
    if (!n.eof())
        count = n.getIntField(QStringLiteral("rowsCount"));
    n.finalize();
    return db.execQuery(sql, params);
}

void CStocksBLL::InsertStockFlowPrintData(CppSQLite3DB& db, int kind, QString partnerKey, QString productKey,
                                          QString startDate, QString endDate, long& lastEntry, QString billType)
{
    using W = PrintDataWriter;
    try {
        ScopedTransaction unit(db);
        CppSQLite3Query q = GetStockList(db, kind, partnerKey, productKey, startDate, endDate, lastEntry);
        W out(db, billType);
        out.Put(0, QStringLiteral("BillSdt"), startDate);
        out.Put(0, QStringLiteral("BillEdt"), endDate);
        out.Put(0, QStringLiteral("CompanyName"), partnerKey);
        out.PutShop(0);
        QString previous;
        int entry = 0;
        for (; !q.eof(); q.nextRow()) {
            ++entry;
            const QString code = q.getStringField(QStringLiteral("BillCode"));
            const bool first = entry == 1 || code != previous;
            previous = code;
            if (first)
                out.PutColumns(entry, q, {"BillType", "BillDate"});
            out.PutColumns(entry, q, {"ProductCode", "ProductName", "UnitName"});
            out.Put(entry, QStringLiteral("OutCount"), q.getStringField(QStringLiteral("ItemCount")), W::kCount);
            out.Put(entry, QStringLiteral("SalePrice"), q.getStringField(QStringLiteral("Price")), W::kPrice);
            out.Put(entry, QStringLiteral("SaleAmount"), q.getStringField(QStringLiteral("ItemAmount")), W::kMoney);
            if (first)
                out.Put(entry, QStringLiteral("SumAmount"), q.getStringField(QStringLiteral("BillAmount")), W::kMoney);
            out.Put(entry, QStringLiteral("ItemCompanyName"), q.getStringField(QStringLiteral("CompanyName")));
            out.PutRowNo(entry);
        }
        lastEntry = entry;
        q.finalize();
        unit.commit();
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(e.errorMessage(), LOG_LEVEL_INFO, true);
    }
}
