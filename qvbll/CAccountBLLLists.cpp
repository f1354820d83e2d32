// The balance before a date, the journal lists and the chart data.
#include "CAccountBLL.h"

#include "AccountTexts.h"
#include "BllList.h"
#include "BllTexts.h"
#include "CSysBLL.h"
#include "Money.h"

using BllTexts::Safe;

namespace {

// A row with an amount on either side (a day row can come back to 0).
const QString kHasAmount = QStringLiteral("(abs(ifnull(InAmount,0))+abs(ifnull(OutAmount,0)))>=0.000000005");

// The period ?1..?2 with each bill in place of the bills' day rows, each
// row with the time it was entered (Entered). A list of one item leaves
// out the bills that cannot be of it (the sales are 销售收入, the purchases
// 进货支出): read through a bound item name, they would all be read and
// dropped row by row.
QString detailRows(bool sales = true, bool purchases = true)
{
    // Each arm must give the same columns in the same order, as a union matches them by position.
    // AccountID holds a SaleID, a PurID or a journal ID depending on the arm, so it is unique only
    // together with the kind of row.
    QStringList arms;
    if (sales)
        arms << QStringLiteral(
            "SELECT SaleID AS AccountID, BillDate AS AccountDate, BillCode, GetAmount AS InAmount, 0 AS OutAmount, "
            "CASE WHEN ifnull(Remark,'')='' THEN '销售货品' ELSE Remark END AS AccountDesp, CompanyName, "
            "'销售收入' AS ProjectName, 1 AS ProjectType, '收入' AS AccountType, CreateDate AS Entered "
            "FROM SaleBills "
            "WHERE BillDate BETWEEN ?1 AND ?2 AND abs(ifnull(GetAmount,0))>=0.000000005");
    if (purchases)
        arms << QStringLiteral(
            "SELECT PurID AS AccountID, BillDate AS AccountDate, BillCode, 0 AS InAmount, GetAmount AS OutAmount, "
            "CASE WHEN ifnull(Remark,'')='' THEN '购进货品' ELSE Remark END AS AccountDesp, CompanyName, "
            "'进货支出' AS ProjectName, 1 AS ProjectType, '支出' AS AccountType, CreateDate AS Entered "
            "FROM PurBills WHERE BillDate BETWEEN ?1 AND ?2 AND abs(ifnull(GetAmount,0))>=0.000000005");
    // The day rows are left out because the bills stand in for them, and both together would count
    // the money twice. The ifnull keeps rows without a ProjectType, which a plain <>1 would drop,
    // as a comparison with NULL is not true.
    arms << QStringLiteral("SELECT AccountID, AccountDate, AccountCode AS BillCode, ifnull(InAmount,0) AS InAmount, "
                           "ifnull(OutAmount,0) AS OutAmount, AccountDesp, CompanyName, ProjectName, ProjectType, "
                           "AccountType, CreateDate AS Entered FROM Account "
                           "WHERE ifnull(ProjectType,0)<>1 AND AccountDate BETWEEN ?1 AND ?2 AND ") +
                kHasAmount;
    // UNION ALL keeps every row, where UNION would merge equal ones. With both flags off, the
    // journal arm stands alone.
    return arms.join(QStringLiteral(" UNION ALL "));
}

// The journal's order: one day's rows as they were entered (a bill day row
// when the day's first bill was), of one second the bills first.
QString journalOrder(const QString& codeColumn)
{
    // The code column is a parameter because the journal table calls it AccountCode and the detail
    // rows call it BillCode.
    return BllList::EnteredOrder(QStringLiteral("AccountDate"),
                                 QStringLiteral("ProjectType, AccountID, ") + codeColumn);
}

// A list's statement and its parameters.
struct ListSql {
    QString sql;
    // Values stand in the order of their numbers, ?1 first. A number can be used several times in
    // the statement, as the dates are in each arm, while its value is listed once.
    SqlParams params;
};

// A list, counted first when count is given, or an empty result with the
// wrapper's message (logged).
template <typename Count>
CppSQLite3Query runList(CppSQLite3DB& db, const ListSql& list, Count* count, QString& errText, bool log = true)
{
    // errText is written only on failure and not cleared on success. A caller that wants to tell a
    // failure from an empty list by it must pass it in empty.
    try {
        return count ? BllList::Counted(db, list.sql, list.params, *count) : db.execQuery(list.sql, list.params);
    } catch (const CppSQLite3Exception& e) {
        errText = e.errorMessage();
        if (log)
            CSuperLog::WriteLog(errText, LOG_LEVEL_INFO, true);
    }
    return {};
}

ListSql accountList(const QString& fromDate, const QString& toDate)
{
    // The amount test in WHERE reads the table's own columns, although the sums carry the same
    // names. Grouping gives one line per AccountID.
    return {QStringLiteral("SELECT AccountID, AccountCode AS BillCode, AccountDate, AccountDesp, CompanyName, "
                           "ProjectType, AccountType, ProjectName, sum(ifnull(InAmount,0)) AS InAmount, "
                           "sum(ifnull(OutAmount,0)) AS OutAmount, CreateDate AS Entered FROM Account "
                           "WHERE AccountDate BETWEEN ?1 AND ?2 AND ") +
                kHasAmount + QStringLiteral(" GROUP BY AccountID") + journalOrder(QStringLiteral("AccountCode")),
            {Safe(fromDate), Safe(toDate)}};
}

ListSql accountListDetail(const QString& fromDate, const QString& toDate)
{
    // The union is wrapped in an outer SELECT so that the order applies to the rows of all arms
    // together and can use their common column names.
    return {QStringLiteral("SELECT * FROM (") + detailRows() + QStringLiteral(")") +
                journalOrder(QStringLiteral("BillCode")),
            {Safe(fromDate), Safe(toDate)}};
}

ListSql reportList(const QString& accountTypeKey, const QString& itemKey, const QString& fromDate,
                   const QString& toDate)
{
    // An item booked under both types gives two rows, one per type. In SQLite's default byte order
    // 收入 sorts after 支出, so DESC puts income first. The bills appear here through their day rows,
    // summed under their item, not one by one.
    return {QStringLiteral("SELECT AccountType, ProjectName, sum(ifnull(InAmount,0)) AS InAmount, "
                           "sum(ifnull(OutAmount,0)) AS OutAmount FROM Account WHERE AccountDate BETWEEN ?1 AND ?2 AND "
                           "AccountType LIKE ?3 AND ProjectName LIKE ?4 AND ") +
                kHasAmount + QStringLiteral(" GROUP BY ProjectName, AccountType ORDER BY AccountType DESC, ProjectName"),
            {Safe(fromDate), Safe(toDate), BllTexts::Contains(Safe(accountTypeKey)),
             BllTexts::Contains(Safe(itemKey))}};
}

ListSql reportDetailList(const QString& accountType, const QString& itemName, const QString& fromDate,
                         const QString& toDate)
{
    // One item of one kind: its days in the journal's order.
    const QString item = Safe(itemName), kind = Safe(accountType);
    // Both the item and the type must match: 销售收入 asked for as an expense reads no bills at all.
    // Any pair other than these two reads only the journal arm.
    const bool sales = item == QStringLiteral("销售收入") && kind == AccountTexts::kIncome;
    const bool purchases = item == QStringLiteral("进货支出") && kind == AccountTexts::kExpense;
    // The outer filter is needed whatever the flags are, since the journal arm brings the rows of
    // every item in the period. ?1 and ?2 are used inside the arms, ?3 and ?4 out here.
    return {QStringLiteral("SELECT * FROM (") + detailRows(sales, purchases) +
                QStringLiteral(") WHERE ProjectName=?3 AND AccountType=?4") + journalOrder(QStringLiteral("BillCode")),
            {Safe(fromDate), Safe(toDate), item, kind}};
}

// "yyyy-mm" of the month before the date's ("1970-01" for the start date).
QString lastClosedMonth(const QString& date)
{
    // The start date gives its own month, so the calculation never steps back before it.
    if (date == BllTexts::StartDate())
        return date.left(7);
    // Works on the text by position, so the date must begin with yyyy-MM. For 2024-03-10 the month
    // becomes 2; for 2024-01-15 it becomes 0, which turns into December of 2023.
    int year = date.left(4).toInt();
    int month = date.mid(5, 2).toInt() - 1;
    if (month < 1) {
        month = 12;
        --year;
    }
    // The zeros matter because the result is compared as text with strftime('%Y-%m'): "2024-02"
    // sorts before "2024-10", but "2024-2" would not.
    return QStringLiteral("%1-%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

}  // namespace

// Adds up four sums: closed months, plus sales, minus purchases, plus the other journal rows. A
// sum over no rows is NULL in SQL, so a missing part counts as 0 as long as another one has data,
// and only four NULLs give a NULL balance.
CppSQLite3Query CAccountBLL::GetAccountHeader(CppSQLite3DB& db, QString date, QString& errText)
{
    date = Safe(date);
    // Closed months from their totals; the month so far from its bills
    // (standing in for the day rows) and its other journal rows.
    const QString sql = QStringLiteral(
        "SELECT CASE WHEN m IS NULL AND s IS NULL AND p IS NULL AND a IS NULL THEN NULL "
        "ELSE ifnull(m,0)+ifnull(s,0)-ifnull(p,0)+ifnull(a,0) END AS Balance FROM ("
        "SELECT (SELECT sum(Balance) FROM AccountMonth WHERE strftime('%Y-%m',Month)<=?1) AS m, "
        "(SELECT sum(GetAmount) FROM SaleBills WHERE BillDate>=?2 AND BillDate<?3) AS s, "
        "(SELECT sum(GetAmount) FROM PurBills WHERE BillDate>=?2 AND BillDate<?3) AS p, "
        "(SELECT sum(ifnull(InAmount,0)-ifnull(OutAmount,0)) FROM Account WHERE ifnull(ProjectType,0)<>1 AND "
        "AccountDate>=?2 AND AccountDate<?3) AS a);");
    try {
        // For 2024-03-15 the values are "2024-02", "2024-03-01" and "2024-03-15". The date itself
        // is excluded, so that day's rows are not in the balance. On the first of a month the last
        // two are equal, the range is empty and the month totals alone make up the result.
        return db.execQuery(sql, {lastClosedMonth(date), date.left(8) + QStringLiteral("01"), date});
    } catch (const CppSQLite3Exception& e) {
        BllTexts::LogMessage(e, errText);
    }
    return {};
}

CppSQLite3Query CAccountBLL::GetAccountList(CppSQLite3DB& db, QString fromDate, QString toDate, long& count,
                                            QString& errText)
{
    return runList(db, accountList(fromDate, toDate), &count, errText);
}

CppSQLite3Query CAccountBLL::GetAccountList(CppSQLite3DB& db, QString fromDate, QString toDate, QString& errText)
{
    // The type must be named, as it cannot be deduced from nullptr.
    return runList<long>(db, accountList(fromDate, toDate), nullptr, errText);
}

CppSQLite3Query CAccountBLL::GetAccountListDetail(CppSQLite3DB& db, QString fromDate, QString toDate, long& count,
                                                  QString& errText)
{
    return runList(db, accountListDetail(fromDate, toDate), &count, errText);
}

CppSQLite3Query CAccountBLL::GetAccountListDetail(CppSQLite3DB& db, QString fromDate, QString toDate,
                                                  QString& errText)
{
    return runList<long>(db, accountListDetail(fromDate, toDate), nullptr, errText);
}

CppSQLite3Query CAccountBLL::GetAccChartData(CppSQLite3DB& db, const QDateTime& from, const QDateTime& to, int& count,
                                             QString& errText)
{
    // HAVING drops items whose expenses cancel out, such as 80 and -80, or come out negative.
    // There is no test on ProjectType, so the purchases' day rows count as an item too. ORDER BY
    // sorts by the sum, which carries the column's name.
    const QString sql = QStringLiteral(
        "SELECT sum(ifnull(OutAmount,0)) AS OutAmount, ProjectName FROM Account WHERE AccountType='支出' AND "
        "AccountDate BETWEEN ?1 AND ?2 GROUP BY ProjectName HAVING sum(ifnull(OutAmount,0))>0 "
        "ORDER BY OutAmount DESC");
    // The count is an int here, which the template accepts like the long of the lists. The last
    // argument turns off the log, so a failure shows only in errText.
    return runList(db, {sql, {CSysBLL::CTime2CString(from), CSysBLL::CTime2CString(to)}}, &count, errText, false);
}

CppSQLite3Query CAccountBLL::GetAccReportList(CppSQLite3DB& db, QString accountTypeKey, QString itemKey,
                                              QString fromDate, QString toDate, long& count, QString& errText)
{
    return runList(db, reportList(accountTypeKey, itemKey, fromDate, toDate), &count, errText);
}

CppSQLite3Query CAccountBLL::GetAccReportList(CppSQLite3DB& db, QString accountTypeKey, QString itemKey,
                                              QString fromDate, QString toDate, QString& errText)
{
    return runList<long>(db, reportList(accountTypeKey, itemKey, fromDate, toDate), nullptr, errText);
}

CppSQLite3Query CAccountBLL::GetAccReportDetailList(CppSQLite3DB& db, QString accountType, QString itemName,
                                                    QString fromDate, QString toDate, long& count, QString& errText)
{
    return runList(db, reportDetailList(accountType, itemName, fromDate, toDate), &count, errText);
}

CppSQLite3Query CAccountBLL::GetAccReportDetailList(CppSQLite3DB& db, QString accountType, QString itemName,
                                                    QString fromDate, QString toDate, QString& errText)
{
    return runList<long>(db, reportDetailList(accountType, itemName, fromDate, toDate), nullptr, errText);
}

// The account type is matched exactly, while the item name only has to contain the key.
int CAccountBLL::GetAccReportChartData(CppSQLite3DB& db, int maxEntries, QString accountType, QString itemKey,
                                       QString fromDate, QString toDate, std::vector<ChartEntry>& table,
                                       QString& errText)
{
    accountType = Safe(accountType);
    const bool income = AccountTexts::IsIncome(accountType);
    // Emptied before the query, so no entries of an earlier call remain when it fails.
    table.clear();
    try {
        CppSQLite3Query q = db.execQuery(
            QStringLiteral("SELECT ProjectName, sum(ifnull(InAmount,0)) AS InAmount, sum(ifnull(OutAmount,0)) AS "
                           "OutAmount FROM Account WHERE AccountType=?1 AND ProjectName LIKE ?2 AND AccountDate "
                           "BETWEEN ?3 AND ?4 GROUP BY ProjectName HAVING sum(ifnull(InAmount,0))+"
                           "sum(ifnull(OutAmount,0))>0 ORDER BY sum(ifnull(InAmount,0))+sum(ifnull(OutAmount,0)) DESC;"),
            {accountType, BllTexts::Contains(Safe(itemKey)), Safe(fromDate), Safe(toDate)});
        int items = 0;
        for (; !q.eof(); q.nextRow(), ++items) {
            // The loop goes on past the limit only to count. With 12 items and a limit of 10, the
            // table gets the 10 largest and 12 is returned, so the caller can tell that 2 are left
            // out. A limit of 0 gives just the count.
            if (items >= maxEntries)
                continue;
            QString name = q.getStringField(0);
            // A name of six characters stays whole, and one of seven loses its last character to
            // the dots. The brackets are added afterwards and do not count.
            if (name.size() > 6)
                name = name.left(6) + QStringLiteral("...");
            // Column 1 holds the income sum and column 2 the expense sum, in the order of the
            // SELECT.
            table.emplace_back(QStringLiteral("[%1]").arg(name), Money::Text8(q.getFloatField(income ? 1 : 2)));
        }
        return items;
    } catch (const CppSQLite3Exception& e) {
        BllTexts::LogMessage(e, errText);
    }
    return -1;
}
