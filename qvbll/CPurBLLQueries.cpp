/*
 * Reads purchase bills: heads, lines, date-range lists and the data for editing. All but the last
 * method take their SQL from a BillQueries builder given Pur(), add the parameters and a Report of
 * message texts, and hand these to Query, or to Count where a number is wanted. The last one calls
 * the database wrapper itself.
 */
#include "CPurBLL.h"

#include "BillQueries.h"
#include "BllTexts.h"

using namespace BillQueries;

namespace {
const QString kReadFailed = QStringLiteral("读取单据数据失败");
// Has two places to fill, %1 and %2, where the other texts have one or none.
const QString kListFailed = QStringLiteral("执行查询报错。\r\n%1\r\n%2");
// The purchase reads put the wrapper's message into the error text only.
const Report kMessageOnly{QStringLiteral("%1"), QString(), QString(), false};
}  // namespace

CppSQLite3Query CPurBLL::QueryBillByID(CppSQLite3DB& db, int billId, QString& errText)
{
    return Query(db, HeadByID(Pur()), {billId}, {QStringLiteral("%1"), QString(), kReadFailed}, errText);
}

CppSQLite3Query CPurBLL::QueryBillByCode(CppSQLite3DB& db, QString billCode, QString& errText)
{
    return Query(db, HeadByCode(Pur()), {BllTexts::Safe(billCode)}, {QStringLiteral("%1"), QString(), kReadFailed},
                 errText);
}

int CPurBLL::QueryBillByProductID(CppSQLite3DB& db, int productId, QString& errText)
{
    // Returns the number from Count, not a result set as its neighbours do.
    return Count(db, LineCountOfProduct(Pur()), {productId},
                 {QStringLiteral("%1"), QString(), QStringLiteral("执行数据查询失败！")}, errText);
}

CppSQLite3Query CPurBLL::QueryBillItemByID(CppSQLite3DB& db, int billId, QString& errText)
{
    return Query(db, LinesByID(Pur()), {billId}, kMessageOnly, errText);
}

CppSQLite3Query CPurBLL::QueryBillItemByCode(CppSQLite3DB& db, QString billCode, QString& errText)
{
    return Query(db, LinesByCode(Pur()), {BllTexts::Safe(billCode)}, kMessageOnly, errText);
}

CppSQLite3Query CPurBLL::QuryBillList(CppSQLite3DB& db, QString startDate, QString endDate, QString keyword,
                                      QString& errText)
{
    return Query(db, BillList(Pur()), ListParams(startDate, endDate, keyword),
                 {kListFailed, kListFailed, QStringLiteral("读取数据错误！")}, errText);
}

CppSQLite3Query CPurBLL::QuryBillItemList(CppSQLite3DB& db, QString startDate, QString endDate, QString keyword,
                                          QString& errText)
{
    return Query(db, BillLineList(Pur()), ListParams(startDate, endDate, keyword),
                 {kListFailed, kListFailed, QStringLiteral("读取数据错误！")}, errText);
}

CppSQLite3Query CPurBLL::GetBillDataByBillID(CppSQLite3DB& db, int billId)
{
    // No Report and no errText here: a CppSQLite3Exception thrown by execQuery goes straight to
    // the caller.
    return db.execQuery(BillForEditing(Pur()), {QString::number(billId)});
}
