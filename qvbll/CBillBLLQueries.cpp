// The read-only bill queries and lists of both books.
#include "CBillBLL.h"

#include "BillQueries.h"
#include "BllTexts.h"

using namespace BillQueries;

namespace {

// How each read of a book reports a failure: the two books word and log
// them differently, and callers show these texts as they stand.
struct Reports {
    // Both books fill these by position, so a field added or moved here needs the same change in
    // SaleReports and PurReports. A swap would still compile, since the fields share one type, and
    // a read would then report with another read's texts.
    Report headByID, headByCode, lineCount, linesByID, linesByCode, list, lineList;
};

const Reports& SaleReports()
{
    // Built once, on the first call, and kept for the life of the program, which is why a
    // reference can be handed out.
    static const Reports r = [] {
        const QString message = QStringLiteral("%1");
        const QString readFailed = QStringLiteral("读取单据数据失败");
        // The %1 and %2 are left unfilled in these shared texts; they are templates, not finished
        // messages.
        const QString listFailed = QStringLiteral("执行查询错误。\r\n%1\r\n%2");
        const QString linesFailed = QStringLiteral("查询单据明细错误!");
        const QString linesWithMessage = linesFailed + QStringLiteral("\r\n%1");
        // One entry per read, in the field order of Reports. An entry that stops after three
        // values leaves the fourth at Report's own default.
        return Reports{{message, QStringLiteral("%2"), readFailed},
                       {message, message, readFailed, true},
                       {message, message, QStringLiteral("执行数据查询失败！"), true},
                       {linesWithMessage, linesWithMessage, linesFailed, true},
                       {message, message, QString(), false},
                       {listFailed, listFailed, QStringLiteral("读取数据错误！")},
                       {listFailed, listFailed, QStringLiteral("读取数据错误！"), true}};
    }();
    return r;
}

// The purchase reads log nothing but the lists, and their line reads put
// the wrapper's message into the error text only.
const Reports& PurReports()
{
    static const Reports r = [] {
        const QString message = QStringLiteral("%1");
        const QString readFailed = QStringLiteral("读取单据数据失败");
        const QString listFailed = QStringLiteral("执行查询报错。\r\n%1\r\n%2");
        // Shared by the two line reads, linesByID and linesByCode, so a change here alters both.
        const Report messageOnly{message, QString(), QString(), false};
        return Reports{{message, QString(), readFailed},
                       {message, QString(), readFailed},
                       {message, QString(), QStringLiteral("执行数据查询失败！")},
                       messageOnly,
                       messageOnly,
                       {listFailed, listFailed, QStringLiteral("读取数据错误！")},
                       {listFailed, listFailed, QStringLiteral("读取数据错误！")}};
    }();
    return r;
}

// These two turn m_sale into the book's tables and texts. Both must be asked with the same flag,
// or a read of one book would report in the words of the other.
const Tables& TablesOf(bool sale) { return sale ? Sale() : Pur(); }
const Reports& ReportsOf(bool sale) { return sale ? SaleReports() : PurReports(); }

}  // namespace

CppSQLite3Query CBillBLL::QueryBillByID(CppSQLite3DB& db, int billId, QString& errText)
{
    return Query(db, HeadByID(TablesOf(m_sale)), {billId}, ReportsOf(m_sale).headByID, errText);
}

QString CBillBLL::QueryBillCodeByID(CppSQLite3DB& db, int billId)
{
    const Tables& t = TablesOf(m_sale);
    // Table and column names cannot be bound, so they come in as text from the book's Tables; the
    // identifier itself is bound. No Report is involved, so exceptions pass.
    return db.execScalarStr(QStringLiteral("SELECT BillCode FROM %1 WHERE %2=?;").arg(t.heads, t.key), {billId});
}

CppSQLite3Query CBillBLL::QueryBillByCode(CppSQLite3DB& db, QString billCode, QString& errText)
{
    return Query(db, HeadByCode(TablesOf(m_sale)), {BllTexts::Safe(billCode)}, ReportsOf(m_sale).headByCode, errText);
}

int CBillBLL::QueryBillByProductID(CppSQLite3DB& db, int productId, QString& errText)
{
    return Count(db, LineCountOfProduct(TablesOf(m_sale)), {productId}, ReportsOf(m_sale).lineCount, errText);
}

CppSQLite3Query CBillBLL::QueryBillItemByID(CppSQLite3DB& db, int billId, QString& errText)
{
    return Query(db, LinesByID(TablesOf(m_sale)), {billId}, ReportsOf(m_sale).linesByID, errText);
}

CppSQLite3Query CBillBLL::QueryBillItemByCode(CppSQLite3DB& db, QString billCode, QString& errText)
{
    return Query(db, LinesByCode(TablesOf(m_sale)), {BllTexts::Safe(billCode)}, ReportsOf(m_sale).linesByCode,
                 errText);
}

CppSQLite3Query CBillBLL::QuryBillList(CppSQLite3DB& db, QString startDate, QString endDate, QString keyword,
                                       QString& errText)
{
    // The same values serve ByDate and the final statement, so they are worked out once and kept
    // in the order its placeholders expect.
    const SqlParams params = ListParams(startDate, endDate, keyword);
    const Tables& t = TablesOf(m_sale);
    // ByDate is evaluated as an argument, before Query starts, so an exception from it does not
    // pass through Query's reporting.
    return Query(db, BillList(t, ByDate(db, t, params)), params, ReportsOf(m_sale).list, errText);
}

CppSQLite3Query CBillBLL::QuryBillItemList(CppSQLite3DB& db, QString startDate, QString endDate, QString keyword,
                                           QString& errText)
{
    const SqlParams params = ListParams(startDate, endDate, keyword);
    const Tables& t = TablesOf(m_sale);
    return Query(db, BillLineList(t, ByDate(db, t, params)), params, ReportsOf(m_sale).lineList, errText);
}

CppSQLite3Query CBillBLL::GetBillDataByBillID(CppSQLite3DB& db, int billId)
{
    // The identifier is bound as text here but as a number in QueryBillByID. SQLite holds a text
    // and a number unequal unless a column's affinity converts one, so a comparison added to
    // BillForEditing must allow for that.
    return db.execQuery(BillForEditing(TablesOf(m_sale)), {QString::number(billId)});
}
