/*
 * Builds the SQL that reads sale and purchase bills and runs it with one way of reporting errors.
 * Sale() or Pur() supplies the table and column names, which are pasted into the text because
 * SQLite cannot bind identifiers; the caller's values are bound to the ? marks. For a list,
 * ListParams makes the three parameters and ByDate judges from them whether the date index pays.
 * Query and Count run a statement through guarded, which turns exceptions into a Report's texts.
 */
#include "BillQueries.h"
#include "DiscountRate.h"

#include "BllTexts.h"

namespace BillQueries {

const Tables& Sale()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const Tables t{QStringLiteral("SaleBills"), QStringLiteral("SaleBillItems"), QStringLiteral("SaleID"),
                          QStringLiteral("SaleItemID"), QStringLiteral("SaleBills_INDEX_Date")};
    return t;
}

const Tables& Pur()
{
    static const Tables t{QStringLiteral("PurBills"), QStringLiteral("PurBillItems"), QStringLiteral("PurID"),
                          QStringLiteral("PurItemID"), QStringLiteral("PurBills_Date")};
    return t;
}

QString HeadByID(const Tables& t) { return QStringLiteral("SELECT * FROM %1 WHERE %2=?;").arg(t.heads, t.key); }

QString HeadByCode(const Tables& t) { return QStringLiteral("SELECT * FROM %1 WHERE BillCode=?;").arg(t.heads); }

QString LineCountOfProduct(const Tables& t)
{
    return QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ProductID=?;").arg(t.lines);
}

QString LinesByID(const Tables& t) { return QStringLiteral("SELECT * FROM %1 WHERE %2=?;").arg(t.lines, t.key); }

QString LinesByCode(const Tables& t) { return QStringLiteral("SELECT * FROM %1 WHERE BillCode=?;").arg(t.lines); }

namespace {
// The identifiers of the listed bills: a line, a partner of type 1 or 2 by
// name, dated within ?1..?2, not deleted, no opening-balance bill, and the
// keyword ?3 in the bill, its lines or the partner's search code; byDate
// names the date index (the program makes it at every start).
QString selectedBills(const Tables& t, bool byDate)
{
    // The join yields a bill once per line, so DISTINCT keeps its key single. %4 follows the alias
    // directly, which is why the INDEXED BY text begins with a space. SQLite rejects the statement
    // if the named index is missing.
    return QStringLiteral("SELECT DISTINCT A.%1 FROM %2 A%4, %3 B, Companies C "
                          "WHERE B.BillCode=A.BillCode AND A.BillDate BETWEEN ?1 AND ?2 "
                          "AND C.CompanyName=A.CompanyName AND C.CompanyType IN (1,2) "
                          "AND A.IsDelete=0 AND A.IsSystem=0 "
                          "AND (A.BillCode LIKE ?3 OR A.CompanyCode LIKE ?3 OR A.CompanyName LIKE ?3 "
                          "OR A.Remark LIKE ?3 OR B.ProductName LIKE ?3 OR B.SearchCode LIKE ?3 "
                          "OR C.SearchCode LIKE ?3 OR B.Remark LIKE ?3)")
        .arg(t.key, t.heads, t.lines, byDate ? QStringLiteral(" INDEXED BY ") + t.dateIndex : QString());
}
}  // namespace

QString BillList(const Tables& t, bool byDate)
{
    return QStringLiteral("SELECT * FROM %1 WHERE %2 IN (%3) ORDER BY BillDate DESC, BillCode DESC;")
        .arg(t.heads, t.key, selectedBills(t, byDate));
}

bool ByDate(CppSQLite3DB& db, const Tables& t, const SqlParams& listParams)
{
    // A quarter of the bills or fewer: counted in the index no further
    // than that share.
    try {
        // max(rowid) stands in for the number of bills without reading them all; gaps left by
        // removed rows can only make it too high. ifnull turns the NULL of an empty table into 0.
        const int all = db.execScalar(QStringLiteral("SELECT ifnull(max(rowid),0) FROM %1;").arg(t.heads));
        const int share = all / 4 + 1;
        // With 100 as the highest rowid, share is 26 and counting stops there: 25 bills in the
        // range give true, 26 or more give false.
        const int inRange = db.execScalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 INDEXED BY %2 "
                                                         "WHERE BillDate BETWEEN ?1 AND ?2 LIMIT ?3);")
                                              .arg(t.heads, t.dateIndex),
                                          {listParams.at(0), listParams.at(1), share});
        return inRange < share;
    } catch (const CppSQLite3Exception&) {
        // A missing date index ends here as well, and false selects the list statement that does
        // not name it.
        return false;
    }
}

QString BillLineList(const Tables& t, bool byDate)
{
    // The keyword picks whole bills, not lines: if one of three lines matches, all three are
    // listed. The A and B inside the subquery are its own aliases and hide the outer ones.
    // DiscountAmount uses the rate as stored, so 200 at 0.9 gives 180.
    return QStringLiteral("SELECT A.%1, A.BillCode, A.BillDate, A.CompanyName, B.ProductCode, B.ProductName, "
                          "B.UnitName, B.ItemCount, B.Price, B.Amount, B.Remark, A.Remark AS BillRemark, "
                          "%5 AS DiscountRate, B.Amount*A.DiscountRate AS DiscountAmount "
                          "FROM %2 A INNER JOIN %3 B ON B.BillCode=A.BillCode WHERE A.%1 IN (%4) "
                          "ORDER BY A.BillDate DESC, A.BillCode DESC;")
        .arg(t.key, t.heads, t.lines, selectedBills(t, byDate), DiscountRate::PercentSql(QStringLiteral("A.DiscountRate")));
}

QString BillForEditing(const Tables& t)
{
    // The head's columns repeat on each line's row, and a bill without lines gives no row at all.
    return QStringLiteral("SELECT B.%1 AS BillItemID, B.ProductID, B.ProductCode, B.ProductName, B.ItemCount, "
                          "B.UnitName, B.Price, B.Amount AS ItemAmount, B.Remark AS ItemRemark, A.%2 AS BillID, "
                          "A.BillCode, A.CompanyName, A.BillAmount, A.BillType, A.DiscountAmount, A.DiscountRate, "
                          "A.GetAmount, A.OweAmount, A.BillDate, A.Remark AS BillRemark, A.SyncState AS LockState "
                          "FROM %3 A, %4 B WHERE B.%2=A.%2 AND A.%2=?;")
        .arg(t.lineKey, t.key, t.heads, t.lines);
}

namespace {
template <typename Result, typename Run>
Result guarded(Run&& run, const QString& sql, const Report& report, QString& errText)
{
    try {
        return run();
    } catch (const CppSQLite3Exception& e) {
        errText = report.dbText.arg(e.errorMessage(), sql);
        if (!report.dbLog.isEmpty())
            CSuperLog::WriteLog(report.dbLog.arg(e.errorMessage(), sql), LOG_LEVEL_INFO, true);
    } catch (...) {
        if (!report.otherText.isEmpty()) {
            errText = report.otherText;
            if (report.logOther)
                CSuperLog::WriteLog(report.otherText, LOG_LEVEL_INFO, true);
        }
    }
    // For Count this is 0, the same as a true count of nothing; errText is not touched on success,
    // so a caller who must tell them apart clears it first.
    return Result{};
}
}  // namespace

CppSQLite3Query Query(CppSQLite3DB& db, const QString& sql, const SqlParams& params, const Report& report,
                      QString& errText)
{
    return guarded<CppSQLite3Query>([&] { return db.execQuery(sql, params); }, sql, report, errText);
}

int Count(CppSQLite3DB& db, const QString& sql, const SqlParams& params, const Report& report, QString& errText)
{
    return guarded<int>([&] { return db.execScalar(sql, params); }, sql, report, errText);
}

SqlParams ListParams(QString startDate, QString endDate, QString keyword)
{
    startDate = BllTexts::Safe(startDate);
    endDate = BllTexts::Safe(endDate);
    if (startDate.isEmpty())
        startDate = BllTexts::StartDate();
    if (endDate.isEmpty())
        endDate = QStringLiteral("2999-12-31");
    // The order is fixed by the statements: ?1 start, ?2 end, ?3 keyword.
    return {startDate, endDate, BllTexts::Contains(BllTexts::Safe(keyword))};
}

}  // namespace BillQueries
