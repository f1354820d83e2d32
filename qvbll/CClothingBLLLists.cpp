// The clothing bill lists and line lists (sale and purchase).
#include "CClothingBLL.h"
#include "DiscountRate.h"
#include "CClothingBLLInternal.h"

using namespace ClothingSql;

namespace {

// Builds and runs four clothing queries: bill heads or bill lines, each for sales or purchases.
// One pair of query builders serves both sides, and a ListSide supplies the table and key names,
// the bill type used in ClthSKUBillItems and the failure text. The public methods pick the side,
// BillList or LineList composes the statement from the shared head filter and key search,
// ListParams supplies the values, and Run executes it. The conditions and ListParams must agree on
// the numbering ?1 to ?3.
struct ListSide {
    QString heads, lines, key, itemKey;
    int billType;
    QString failure;  // the list's own failure text
};

ListSide Sale()
{
    return {QStringLiteral("SaleBills"), QStringLiteral("SaleBillItems"), QStringLiteral("SaleID"),
            QStringLiteral("SaleItemID"), CClothingBLL::kSale, QStringLiteral("执行查询错误。\r\n%1\r\n%2")};
}

ListSide Pur()
{
    return {QStringLiteral("PurBills"), QStringLiteral("PurBillItems"), QStringLiteral("PurID"),
            QStringLiteral("PurItemID"), CClothingBLL::kPurchase, QStringLiteral("执行查询报错。\r\n%1\r\n%2")};
}

// Parameters: ?1 from date, ?2 to date, ?3 the key pattern.
QString HeadFilter()
{
    // Numbered placeholders let this filter stand twice in one statement, as the two halves of
    // LineList need, while each value is bound once.
    return QStringLiteral("H.IsDelete=0 AND H.IsSystem=0 AND H.BillDate>=?1 AND H.BillDate<=?2 AND H.CompanyName IN "
                          "(SELECT CompanyName FROM Companies WHERE CompanyType IN (1,2))");
}

// The search judges the whole bill: one matching product line keeps the bill, and LineList then
// shows its other lines too.
QString KeyInBill(const ListSide& s, bool withSkuNames)
{
    // The outer parenthesis stays open until the return, so that callers can AND this OR group
    // with the date and delete conditions.
    QString sql = QStringLiteral(
                      "(H.BillCode LIKE ?3 OR H.CompanyCode LIKE ?3 OR H.CompanyName LIKE ?3 OR H.Remark LIKE ?3 OR "
                      "EXISTS (SELECT 1 FROM %1 AS K WHERE K.%2=H.%2 AND (K.ProductName LIKE ?3 OR K.SearchCode LIKE "
                      "?3 OR K.Remark LIKE ?3)) OR EXISTS (SELECT 1 FROM Companies AS C WHERE "
                      "C.CompanyName=H.CompanyName AND C.SearchCode LIKE ?3)")
                      .arg(s.lines, s.key);
    if (withSkuNames)
        sql += QStringLiteral(" OR EXISTS (SELECT 1 FROM ClthSKUBillItems AS Z WHERE Z.BillType=%1 AND "
                              "Z.BillCode=H.BillCode AND (Z.StyleName LIKE ?3 OR Z.ColorName LIKE ?3 OR Z.SizeName "
                              "LIKE ?3))")
                   .arg(s.billType);
    return sql + QLatin1Char(')');
}

SqlParams ListParams(QString from, QString to, QString key)
{
    from = Safe(from);
    to = Safe(to);
    // An empty date opens the range on its side: no from date and a to date of 2024-05-31 list
    // everything from StartDate() up to that day.
    return {from.isEmpty() ? BllTexts::StartDate() : from, to.isEmpty() ? QStringLiteral("2999-12-31") : to,
            BllTexts::Contains(Safe(key))};
}

// A failing statement is logged and yields an empty query, so callers must look at errText to tell
// a failure from a list without rows. On success errText is left as it was.
CppSQLite3Query Run(CppSQLite3DB& db, const ListSide& s, const QString& sql, const SqlParams& params,
                    QString& errText)
{
    try {
        return db.execQuery(sql, params);
    } catch (const CppSQLite3Exception& e) {
        // Both values go in with one arg call, so a percent sign inside the message is not taken
        // for a place marker.
        errText = s.failure.arg(e.errorMessage(), sql);
        CSuperLog::WriteLog(errText, LOG_LEVEL_INFO, true);
        return {};
    }
}

CppSQLite3Query BillList(CppSQLite3DB& db, const ListSide& s, const QString& from, const QString& to,
                         const QString& key, QString& errText)
{
    const QString sql = QStringLiteral("SELECT H.* FROM %1 AS H WHERE %2 AND %3 ORDER BY H.BillDate DESC, H.BillCode "
                                       "DESC")
                            .arg(s.heads, HeadFilter(), KeyInBill(s, true));
    return Run(db, s, sql, ListParams(from, to, key), errText);
}

// Joins two sets of rows: one row per SKU line, and one row per bill line that has no SKU lines at
// all. A sale line whose SKU lines are all zero therefore appears in neither half.
CppSQLite3Query LineList(CppSQLite3DB& db, const ListSide& s, const QString& from, const QString& to,
                         const QString& key, QString& errText)
{
    const bool sale = s.billType == CClothingBLL::kSale;
    // Both halves fill this one template, which keeps their columns equal in number and order as
    // UNION ALL requires. With price 10, count 3 and rate 0.8, Amount is 30 and DiscountAmount is
    // 24.
    const QString columns =
        QStringLiteral("H.%1 AS %1, H.BillCode AS BillCode, H.BillDate AS BillDate, H.CompanyName AS CompanyName, "
                       "I.ProductCode AS ProductCode, I.ProductName AS ProductName, %2 AS ColorName, %3 AS StyleName, "
                       "%4 AS SizeName, I.UnitName AS UnitName, %5 AS ItemCount, I.Price AS Price, I.Price*%5 AS "
                       "Amount, I.Remark AS Remark, H.Remark AS BillRemark, ") +
        DiscountRate::PercentSql(QStringLiteral("H.DiscountRate")) +
        QStringLiteral(" AS DiscountRate, I.Price*%5*H.DiscountRate AS DiscountAmount");
    const QString join = QStringLiteral("FROM %1 AS H, %2 AS I WHERE I.%3=H.%3 AND ").arg(s.heads, s.lines, s.key);
    // The purchase list shows a bill's SKU lines only when one of them counts.
    const QString skuCounted =
        sale ? QStringLiteral("S.ItemCount<>0")
             : QStringLiteral("EXISTS (SELECT 1 FROM ClthSKUBillItems AS N WHERE N.BillType=%1 AND "
                              "N.BillCode=H.BillCode AND N.ItemCount<>0)")
                   .arg(s.billType);
    // For a purchase bill with SKU counts 5 and 0 both rows are listed, and with 0 and 0 neither;
    // a sale shows just the 5.
    const QString skuRows =
        QStringLiteral("SELECT %1 FROM %2 AS H, %3 AS I, ClthSKUBillItems AS S WHERE I.%4=H.%4 AND S.BillType=%5 AND "
                       "S.BillCode=H.BillCode AND S.BillItemID=I.%6 AND %7 AND %8 AND %9")
            .arg(columns.arg(s.key, QStringLiteral("S.ColorName"), QStringLiteral("S.StyleName"),
                             QStringLiteral("S.SizeName"), QStringLiteral("S.ItemCount")),
                 s.heads, s.lines, s.key, QString::number(s.billType), s.itemKey, skuCounted, HeadFilter(),
                 KeyInBill(s, true));
    // These lines have no colour, style or size, so the three columns are blank texts, and SKU
    // names are left out of the key search. Zero counts are dropped for sales but kept for
    // purchases.
    const QString plainRows =
        QStringLiteral("SELECT %1 %2 NOT EXISTS (SELECT 1 FROM ClthSKUBillItems AS S WHERE S.BillType=%3 AND "
                       "S.BillCode=H.BillCode AND S.BillItemID=I.%4) %5 AND %6 AND %7")
            .arg(columns.arg(s.key, QStringLiteral("''"), QStringLiteral("''"), QStringLiteral("''"),
                             QStringLiteral("I.ItemCount")),
                 join, QString::number(s.billType), s.itemKey,
                 sale ? QStringLiteral("AND I.ItemCount<>0") : QString(), HeadFilter(), KeyInBill(s, false));
    // UNION ALL keeps lines that look identical, which plain UNION would merge. The sort names are
    // the column aliases and order the combined result, not one half.
    const QString sql = skuRows + QStringLiteral(" UNION ALL ") + plainRows +
                        QStringLiteral(" ORDER BY BillDate DESC, BillCode DESC");
    return Run(db, s, sql, ListParams(from, to, key), errText);
}

}  // namespace

CppSQLite3Query CClothingBLL::QuryClthBillList(CppSQLite3DB& db, QString fromDate, QString toDate, QString key,
                                               QString& errText)
{
    return BillList(db, Sale(), fromDate, toDate, key, errText);
}

CppSQLite3Query CClothingBLL::QuryClthBillItemList(CppSQLite3DB& db, QString fromDate, QString toDate, QString key,
                                                   QString& errText)
{
    return LineList(db, Sale(), fromDate, toDate, key, errText);
}

CppSQLite3Query CClothingBLL::QuryClthPurBillList(CppSQLite3DB& db, QString fromDate, QString toDate, QString key,
                                                  QString& errText)
{
    return BillList(db, Pur(), fromDate, toDate, key, errText);
}

CppSQLite3Query CClothingBLL::QuryClthPurBillItemList(CppSQLite3DB& db, QString fromDate, QString toDate,
                                                      QString key, QString& errText)
{
    return LineList(db, Pur(), fromDate, toDate, key, errText);
}
