// Clothing stock views (per SKU) and the upkeep that keeps product totals
// in line with the SKU stock.
#include "BllList.h"
#include "CBaseBLL.h"
#include "CClothingBLL.h"
#include "CClothingBLLInternal.h"

#include <cmath>

using namespace ClothingSql;

// Lists clothing stock per SKU and brings the product rows into line with it. Both list queries
// join ProdStyleStock to StyleData by SKUID; on a SQLite error they log it and hand back an empty
// query, so a caller cannot tell failure from "no rows" by the result alone. UpdatProdStockByClo
// goes the other way and writes SKU sums into Products, then into the opening rows of Stocks. The
// two checks answer 1 or 0 from the same stock rows. Nothing is kept between calls; the state
// lives in the database passed in.
CppSQLite3Query CClothingBLL::GetProdStyleData(CppSQLite3DB& db, QString style, int productId, int& colorCount)
{
    // The sort number comes from a subquery, not a join, so a size with no live StyleTypeSizeRel
    // row still appears. Its SortID is then NULL, which SQLite sorts ahead of the numbered sizes
    // of the same colour.
    const QString rows = QStringLiteral(
        "SELECT B.SKUID AS SKUID, B.ColorSearchCode AS ColorSearchCode, B.ColorName AS ColorName, B.SizeName AS "
        "SizeName, A.ProdID AS ProdID, A.CurStocks AS CurStocks, (SELECT R.SortID FROM StyleTypeSizeRel AS R WHERE "
        "R.StyleName=B.StyleName AND R.SizeName=B.SizeName AND R.IsDisable=0 AND R.IsDelete=0 LIMIT 1) AS SortID "
        "FROM StyleData AS B, ProdStyleStock AS A WHERE A.SKUID=B.SKUID AND A.ProdID=?1 AND B.StyleName=?2");
    // The row query is wrapped whole, so the count covers exactly the rows listed afterwards. Red
    // S, red M and blue S give 2.
    QString sql = QStringLiteral("SELECT COUNT(DISTINCT ColorName) FROM (%1)").arg(rows);
    try {
        const SqlParams params{productId, Safe(style)};
        colorCount = db.execScalar(sql, params);
        // Reusing the variable keeps it on the statement being run, so the log in the catch names
        // the one that failed.
        sql = rows + QStringLiteral(" ORDER BY ColorName, SortID");
        return db.execQuery(sql, params);
    } catch (const CppSQLite3Exception& e) {
        LogNamed2(QStringLiteral("GetProdStyleData:%s,%s"), e, sql);
        return {};
    }
}

CppSQLite3Query CClothingBLL::GetProductsByTypeID(CppSQLite3DB& db, QString typeName, QString key, int nonZeroOnly,
                                                  long& count, int includeStopped)
{
    try {
        // The key takes ?1 and serves all three LIKE tests, so type ids added later are numbered
        // from ?2.
        SqlParams params{BllTexts::Contains(Safe(key))};
        QString filter = QStringLiteral(
            "P.IsLocal=1 AND (P.ProductName LIKE ?1 OR P.ProductCode LIKE ?1 OR P.SearchCode LIKE ?1)");
        // This tests the product's total, not the SKU's own quantity: a SKU with 0 pieces is still
        // listed while its product total is not 0.
        if (nonZeroOnly != 0)
            filter += QStringLiteral(" AND P.CurStock<>0");
        if (includeStopped == 0)
            filter += QStringLiteral(" AND P.IsDisable=0");
        typeName = Safe(typeName);
        // The literal means "all categories"; with it no type filter is added.
        if (typeName != QStringLiteral("全部类别")) {
            CBaseBLL base;
            QString ignored;
            const int typeId = base.GetADBaseDataID(db, typeName, 1, ignored);
            // The type itself goes in first, so the IN list holds at least one id even when there
            // are no child types.
            QStringList ids{QString::number(typeId)};
            ids += base.GetBaseChildIDsByID(db, QString::number(typeId), 1, ignored).split(QLatin1Char(','),
                                                                                          Qt::SkipEmptyParts);
            QStringList marks;
            for (const QString& id : ids) {
                params.push_back(id.trimmed().toInt());
                // Taken after the push, the size is the number of the parameter just added. Type 5
                // with children 7 and 9 gives IN (?2,?3,?4).
                marks << QStringLiteral("?%1").arg(params.size());
            }
            filter += QStringLiteral(" AND P.TypeID IN (%1)").arg(marks.join(QLatin1Char(',')));
        }
        const QString tail =
            QStringLiteral("P.TypeName AS TypeName, P.UnitName AS UnitName, P.InPrice AS InPrice, P.WholesalePrice AS "
                           "WholesalePrice, P.Price AS Price, P.Remark AS Remark");
        // The first half gives one row per SKU, the second one row with blank style fields for
        // products without SKU stock. NOT EXISTS keeps a product out of both halves. Numbered
        // parameters let the filter appear twice over a single parameter list.
        const QString sql =
            QStringLiteral("SELECT P.ProductName AS ProductName, P.ProductCode AS ProductCode, A.CurStocks AS CurStock, "
                           "B.StyleName AS StyleName, B.ColorName AS ColorName, B.SizeName AS SizeName, %1 FROM "
                           "ProdStyleStock AS A, StyleData AS B, Products AS P WHERE A.SKUID=B.SKUID AND "
                           "P.ProductID=A.ProdID AND %2 UNION ALL SELECT P.ProductName AS ProductName, P.ProductCode "
                           "AS ProductCode, P.CurStock AS CurStock, '' AS StyleName, '' AS ColorName, '' AS SizeName, "
                           "%1 FROM Products AS P WHERE NOT EXISTS (SELECT 1 FROM ProdStyleStock AS A WHERE "
                           "A.ProdID=P.ProductID) AND %2")
                .arg(tail, filter);
        CppSQLite3Query counted =
            BllList::Counted(db, sql + QStringLiteral(" ORDER BY ProductName, TypeName"), params, count);
        return counted;
    } catch (const CppSQLite3Exception& e) {
        LogNamed(QStringLiteral("GetProductsByTypeID:%s"), e);
        return {};
    }
}

int CClothingBLL::IsZoreStock(CppSQLite3DB& db, long productId)
{
    CppSQLite3Query product =
        db.execQuery(QStringLiteral("SELECT CurStock FROM Products WHERE ProductID=?"), {productId});
    // An unknown product counts as having zero stock.
    if (product.eof())
        return 1;
    if (std::fabs(product.getFloatField(0)) > kStockEpsilon)
        return 0;
    product.finalize();
    // The SKUs are checked one by one even when the total is zero, because +3 and -3 cancel out in
    // a sum.
    for (CppSQLite3Query q =
             db.execQuery(QStringLiteral("SELECT CurStocks FROM ProdStyleStock WHERE ProdID=?"), {productId});
         !q.eof(); q.nextRow()) {
        if (std::fabs(q.getFloatField(0)) > kStockEpsilon)
            return 0;
    }
    return 1;
}

// Returns 0, or -1 at the first statement that fails. No transaction is opened here, so undoing
// the statements before it is up to the caller.
int CClothingBLL::UpdatProdStockByClo(CppSQLite3DB& db)
{
    static const QString kSkuSum =
        QStringLiteral("(SELECT IFNULL(SUM(IFNULL(S.CurStocks,0)),0) FROM ProdStyleStock AS S WHERE "
                       "S.ProdID=Products.ProductID)");
    // Limits the updates to products with SKU rows; without it, plain products would have their
    // stock set to 0.
    static const QString kHasSku = QStringLiteral("ProductID IN (SELECT ProdID FROM ProdStyleStock)");
    // The order matters: the first statement needs the old CurStock, which the second overwrites.
    // With InitStock 10, CurStock 12 and a SKU sum of 15, InitStock becomes 10-12+15=13, then
    // CurStock 15. A second run changes nothing (13-15+15). The last two carry 13 into LastCount
    // and reprice it.
    const QString statements[] = {
        // The difference between the SKU stock and the recorded stock is
        // taken as opening stock.
        QStringLiteral("UPDATE Products SET InitStock=IFNULL(InitStock,0)-IFNULL(CurStock,0)+%1 WHERE %2")
            .arg(kSkuSum, kHasSku),
        QStringLiteral("UPDATE Products SET CurStock=%1 WHERE %2").arg(kSkuSum, kHasSku),
        QStringLiteral("UPDATE Stocks SET LastCount=(SELECT P.InitStock FROM Products AS P WHERE "
                       "P.ProductID=Stocks.ProductID) WHERE BillType='期初' AND ProductID IN (SELECT ProductID FROM "
                       "Products)"),
        QStringLiteral("UPDATE Stocks SET LastAmount=LastCount*LastPrice WHERE BillType='期初'")};
    for (const QString& sql : statements) {
        try {
            db.execDML(sql);
        } catch (const CppSQLite3Exception& e) {
            LogNamed2(QStringLiteral("UpdatProdStockByClo:%s,%s"), e, sql);
            return -1;
        }
    }
    return 0;
}

int CClothingBLL::CheckUseClothingProperty(CppSQLite3DB& db)
{
    // One SKU row in either table is enough, whatever its quantity.
    const QString sql = QStringLiteral(
        "SELECT COUNT(SKUID) FROM (SELECT SKUID FROM ClthSKUBillItems UNION ALL SELECT SKUID FROM ProdStyleStock)");
    try {
        return db.execScalar(sql) > 0 ? 1 : 0;
    } catch (const CppSQLite3Exception& e) {
        LogNamed2(QStringLiteral("CheckUseClothingProperty:%s,%s"), e, sql);
        // A failed count gives the same answer as "not in use".
        return 0;
    }
}
