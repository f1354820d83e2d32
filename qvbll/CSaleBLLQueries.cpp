/*
 * Reads sale bills, their lines and the lists over a date range. BillQueries supplies the SQL for
 * the tables named by Sale(), and each method adds its bound values and the message texts for a
 * failure. All but GetBillDataByBillID go through the shared Query or Count helpers, which are
 * given errText.
 */
#include "CSaleBLL.h"

#include "BillQueries.h"
#include "BllTexts.h"

using namespace BillQueries;

namespace {
const QString kReadFailed = QStringLiteral("读取单据数据失败");
const QString kListFailed = QStringLiteral("执行查询错误。\r\n%1\r\n%2");
}  // namespace

CppSQLite3Query CSaleBLL::QueryBillByID(CppSQLite3DB& db, int billId, QString& errText)
{
    return Query(db, HeadByID(Sale()), {billId}, {QStringLiteral("%1"), QStringLiteral("%2"), kReadFailed}, errText);
}

CppSQLite3Query CSaleBLL::QueryBillByCode(CppSQLite3DB& db, QString billCode, QString& errText)
{
    // The code passes through BllTexts::Safe before it is bound, here and in QueryBillItemByCode,
    // so both look it up in the same form.
    return Query(db, HeadByCode(Sale()), {BllTexts::Safe(billCode)},
                 {QStringLiteral("%1"), QStringLiteral("%1"), kReadFailed, true}, errText);
}

// Yields a number and not a row set, so a caller can ask whether a product occurs in sale lines
// without reading them.
int CSaleBLL::QueryBillByProductID(CppSQLite3DB& db, int productId, QString& errText)
{
    return Count(db, LineCountOfProduct(Sale()), {productId},
                 {QStringLiteral("%1"), QStringLiteral("%1"), QStringLiteral("执行数据查询失败！"), true}, errText);
}

CppSQLite3Query CSaleBLL::QueryBillItemByID(CppSQLite3DB& db, int billId, QString& errText)
{
    const QString failed = QStringLiteral("查询单据明细错误!");
    // The placeholder stays unfilled here; the text is handed on as a pattern, next to the plain
    // one without a message.
    const QString withMessage = failed + QStringLiteral("\r\n%1");
    return Query(db, LinesByID(Sale()), {billId}, {withMessage, withMessage, failed, true}, errText);
}

CppSQLite3Query CSaleBLL::QueryBillItemByCode(CppSQLite3DB& db, QString billCode, QString& errText)
{
    return Query(db, LinesByCode(Sale()), {BllTexts::Safe(billCode)}, {QStringLiteral("%1"), QStringLiteral("%1"), QString(), false},
                 errText);
}

CppSQLite3Query CSaleBLL::QuryBillList(CppSQLite3DB& db, QString startDate, QString endDate, QString keyword,
                                       QString& errText)
{
    // Both list queries take their values from ListParams, so their SQL has to keep the same
    // parameter order.
    return Query(db, BillList(Sale()), ListParams(startDate, endDate, keyword),
                 {kListFailed, kListFailed, QStringLiteral("读取数据错误！")}, errText);
}

CppSQLite3Query CSaleBLL::QuryBillItemList(CppSQLite3DB& db, QString startDate, QString endDate, QString keyword,
                                           QString& errText)
{
    return Query(db, BillLineList(Sale()), ListParams(startDate, endDate, keyword),
                 {kListFailed, kListFailed, QStringLiteral("读取数据错误！"), true}, errText);
}

CppSQLite3Query CSaleBLL::GetBillDataByBillID(CppSQLite3DB& db, int billId)
{
    // Runs directly on the connection and has no errText, so an exception from the wrapper reaches
    // the caller.
    return db.execQuery(BillForEditing(Sale()), {QString::number(billId)});
}
