// The stock flow list: every sale and purchase bill line of a range, read
// from the bills, and its print.
#include "CStocksBLL.h"

#include "BllTexts.h"
#include "PrintDataWriter.h"
#include "ScopedTransaction.h"

using BllTexts::Safe;

namespace {

// The list's columns, as the callers read them.
const QString kListColumns = QStringLiteral(
    "BillType, BillCode, BillID, ItemID, BillDate, ProductCode, ProductID, ProductName, UnitName, ItemCount, "
    "ItemAmount, Price, BillAmount, CompanyName, CompanyID, CurAmount, CreateDate");

// ?1 start, ?2 end, ?3 partner pattern, ?4 product pattern (each only with
// its key). A sale counts with a customer, a purchase with a supplier.
// columns: the select list, empty for the list's own and its side (0 sale,
// 1 purchase) for the order.
QString lines(bool sale, bool byPartner, bool byProduct, const QString& columns = {})
{
    const QString list = !columns.isEmpty()
                             ? columns
                             : QStringLiteral("'%1' AS BillType, A.BillCode, A.%2 AS BillID, B.%3 AS ItemID, A.BillDate, "
                                              "B.ProductCode, B.ProductID, B.ProductName, B.UnitName, B.ItemCount, "
                                              "B.Amount AS ItemAmount, B.Price, A.BillAmount, A.CompanyName, "
                                              "A.CompanyID, C.CurAmount, A.CreateDate, %4 AS Side")
                                   .arg(sale ? QStringLiteral("销售") : QStringLiteral("进货"),
                                        sale ? QStringLiteral("SaleID") : QStringLiteral("PurID"),
                                        sale ? QStringLiteral("SaleItemID") : QStringLiteral("PurItemID"),
                                        sale ? QStringLiteral("0") : QStringLiteral("1"));
    return QStringLiteral(
               "SELECT %1 "
               "FROM %2 A INNER JOIN %3 B ON B.BillCode=A.BillCode INNER JOIN Companies C ON C.CompanyID=A.CompanyID "
               "WHERE C.CompanyType=%4 AND A.BillDate >= ?1 AND A.BillDate <= ?2 "
               "AND %5 AND %6")
        .arg(list, sale ? QStringLiteral("SaleBills") : QStringLiteral("PurBills"),
             sale ? QStringLiteral("SaleBillItems") : QStringLiteral("PurBillItems"),
             sale ? QStringLiteral("1") : QStringLiteral("2"),
             BllTexts::AnyContains({QStringLiteral("C.CompanyName"), QStringLiteral("C.CompanyCode"),
                                    QStringLiteral("C.SearchCode")},
                                   3, byPartner),
             BllTexts::AnyContains({QStringLiteral("B.ProductName"), QStringLiteral("B.ProductCode"),
                                    QStringLiteral("B.SearchCode")},
                                   4, byProduct));
}

}  // namespace

CppSQLite3Query CStocksBLL::GetStockList(CppSQLite3DB& db, int kind, QString partnerKey, QString productKey,
                                         QString startDate, QString endDate, long& count)
{
    if (startDate.isEmpty())
        startDate = QStringLiteral("2010-01-01");
    if (endDate.isEmpty())
        endDate = QStringLiteral("2099-12-30");
    // A row never repeats (each names its own bill line and the side it
    // comes from), so the two sides are simply put together, and counted
    // each on its own without reading the rows.
    const QString partner = Safe(partnerKey), product = Safe(productKey);
    const bool byPartner = !partner.isEmpty(), byProduct = !product.isEmpty();
    auto side = [&](bool sale, const QString& columns = {}) { return lines(sale, byPartner, byProduct, columns); };
    const QString rows = kind == 1   ? side(true)
                         : kind == 2 ? side(false)
                                     : side(true) + QStringLiteral(" UNION ALL ") + side(false);
    const QString counted = QStringLiteral("count(*)");
    const QString countSql = kind == 1   ? side(true, counted)
                             : kind == 2 ? side(false, counted)
                                         : QStringLiteral("SELECT (%1) + (%2)").arg(side(true, counted), side(false, counted));
    SqlParams params{Safe(startDate), Safe(endDate)};
    if (byPartner || byProduct)
        params.emplace_back(BllTexts::Contains(partner));
    if (byProduct)
        params.emplace_back(BllTexts::Contains(product));  // a trailing mark the statement lacks cannot be bound
    count = db.execScalar(countSql, params);
    // The newest bill first, then by bill id; the lines of one bill come
    // together, in their order: the list and the print put the bill's own
    // fields on its first line. Of a sale and a purchase of one day and id
    // the sale comes first.
    return db.execQuery(QStringLiteral("SELECT %1 FROM (%2) ORDER BY BillDate DESC, BillID, Side, ItemID")
                            .arg(kListColumns, rows),
                        params);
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
