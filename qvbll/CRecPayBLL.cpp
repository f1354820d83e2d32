#include "CRecPayBLL.h"

#include "BllList.h"
#include "BllTexts.h"
#include "ChartPairs.h"

using BllTexts::Safe;

CRecPayBLL::~CRecPayBLL() = default;

namespace {

// The tables and texts of one side.
struct Side {
    QString bills;
    QString id;
    QString amount;       // the journal column of the side
    QString accountType;  // "收入" / "支出"
    QString note;         // a bill's note when it has no remark
};

const Side& side(bool pay)
{
    static const Side rec{QStringLiteral("SaleBills"), QStringLiteral("SaleID"), QStringLiteral("InAmount"),
                          QStringLiteral("收入"), QStringLiteral("销售货品")};
    static const Side payable{QStringLiteral("PurBills"), QStringLiteral("PurID"), QStringLiteral("OutAmount"),
                              QStringLiteral("支出"), QStringLiteral("购进货品")};
    return pay ? payable : rec;
}

// One partner's rows of a statement: its name, or its own code. An empty
// code is no code: rows booked without one belong to their name alone.
QString PartnerMatch(int codeParam, int nameParam)
{
    return QStringLiteral("((?%1<>'' AND CompanyCode=?%1) OR CompanyName=?%2)").arg(codeParam).arg(nameParam);
}

// ?3 the code pattern, ?4 the name pattern (each only with its key; the
// partners whose initials match count with the name). Without a key the
// test is the plain one, as BllTexts::AnyContains makes it.
QString partnerFilter(bool byCode, bool byName)
{
    return QStringLiteral("(%1 OR %2)")
        .arg(BllTexts::AnyContains({QStringLiteral("CompanyCode")}, 3, byCode),
             byName ? QStringLiteral("CompanyName LIKE ?4 OR CompanyName IN (SELECT CompanyName FROM Companies WHERE "
                                     "CompanyType IN (1,2) AND SearchCode LIKE ?4)")
                    : QStringLiteral("CompanyName IS NOT NULL"));
}

// Amounts whose stored form is zero count as none.
const QString kNonZero = QStringLiteral("abs(ifnull(%1,0)) >= 0.000000005");

// ?1 start, ?2 end: per partner what was owed before the start (bills
// less the journal), what the bills of the range added and what the
// journal took off in it. Each table is read once, as one range of its
// date, its rows before the start and in the range summed apart; a row
// in neither (dated on a start that lies after the end) adds nothing.
QString perPartner(const Side& s, const QString& partners)
{
    const QString keys = QStringLiteral("CompanyID, CompanyCode, CompanyName");
    const QString before = QStringLiteral("sum(CASE WHEN %1 < ?1 THEN %2 ELSE 0 END)");
    const QString inRange = QStringLiteral("sum(CASE WHEN %1 >= ?1 AND %1 <= ?2 THEN %2 ELSE 0 END)");
    const QString dates = QStringLiteral("%1 <= max(?1, ?2)");
    const QString owe = QStringLiteral("OweAmount");
    const QString billDate = QStringLiteral("BillDate"), accountDate = QStringLiteral("AccountDate");
    const QString bills = QStringLiteral("SELECT %1, %2 AS InitAmount, %3 AS AddAmount, 0 AS GetAmount FROM %4 "
                                         "WHERE %5 AND %6 AND %7 GROUP BY %1")
                              .arg(keys, before.arg(billDate, owe), inRange.arg(billDate, owe), s.bills,
                                   kNonZero.arg(owe), partners, dates.arg(billDate));
    const QString journal = QStringLiteral("SELECT %1, -%2, 0, %3 FROM Account WHERE AccountType='%4' AND "
                                           "ProjectType=2 AND %5 AND %6 AND %7 GROUP BY %1")
                                .arg(keys, before.arg(accountDate, s.amount), inRange.arg(accountDate, s.amount),
                                     s.accountType, kNonZero.arg(s.amount), partners, dates.arg(accountDate));
    return QStringLiteral("SELECT %1, sum(InitAmount) AS InitAmount, sum(AddAmount) AS AddAmount, "
                          "sum(GetAmount) AS GetAmount FROM (%2 UNION ALL %3) GROUP BY %1")
        .arg(keys, bills, journal);
}

// The counted list summed once: into a table of the connection's own,
// counted there and read back in its order (counting it apart would sum
// every bill a second time). The table is replaced at each call; while
// any statement of the connection is still running (a list read from the
// table among them) the engine refuses that, and the list is counted and
// summed apart.
CppSQLite3Query countedOnce(CppSQLite3DB& db, bool pay, const QString& sql, const SqlParams& params, long& count)
{
    const QString table = pay ? QStringLiteral("PayablesList") : QStringLiteral("ReceivablesList");
    try {
        db.execDML(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(table));
    } catch (const CppSQLite3Exception&) {
        return BllList::Counted(db, sql, params, count);
    }
    // Untyped columns keep each value as the sums gave it.
    db.execDML(QStringLiteral("CREATE TEMP TABLE %1(CompanyID, CompanyCode, CompanyName, InitAmount, AddAmount, "
                              "GetAmount)")
                   .arg(table));
    count = db.execDML(QStringLiteral("INSERT INTO temp.%1 %2").arg(table, sql), params);
    return db.execQuery(QStringLiteral("SELECT * FROM temp.%1 ORDER BY rowid").arg(table));
}

}  // namespace

CppSQLite3Query CRecPayBLL::Lists(CppSQLite3DB& db, bool pay, bool byAmount, QString startDate, QString endDate,
                                  QString codeKey, QString nameKey, long* count, QString& errText)
{
    const QString code = Safe(codeKey), name = Safe(nameKey);
    SqlParams params{Safe(startDate), Safe(endDate)};
    if (!code.isEmpty() || !name.isEmpty())
        params.emplace_back(BllTexts::Contains(code));
    if (!name.isEmpty())
        params.emplace_back(BllTexts::Contains(name));  // a trailing mark the statement lacks cannot be bound
    QString sql = perPartner(side(pay), partnerFilter(!code.isEmpty(), !name.isEmpty()));
    if (byAmount)
        sql = QStringLiteral("SELECT * FROM (%1) t WHERE round(t.InitAmount+t.AddAmount-t.GetAmount,2) > 0 "
                             "ORDER BY t.InitAmount+t.AddAmount-t.GetAmount DESC")
                  .arg(sql);
    else
        sql += QStringLiteral(" HAVING round(abs(sum(InitAmount))+abs(sum(AddAmount))+abs(sum(GetAmount)),2) > 0 "
                              "ORDER BY CompanyCode, CompanyName");
    try {
        if (count)
            return countedOnce(db, pay, sql, params, *count);
        return db.execQuery(sql, params);
    } catch (const CppSQLite3Exception& e) {
        BllTexts::LogMessage(e, errText);
    }
    return {};
}

CppSQLite3Query CRecPayBLL::GetRecLists(CppSQLite3DB& db, QString startDate, QString endDate, QString codeKey,
                                        QString nameKey, long& count, QString& errText)
{
    return Lists(db, false, false, startDate, endDate, codeKey, nameKey, &count, errText);
}

CppSQLite3Query CRecPayBLL::GetPayLists(CppSQLite3DB& db, QString startDate, QString endDate, QString codeKey,
                                        QString nameKey, long& count, QString& errText)
{
    return Lists(db, true, false, startDate, endDate, codeKey, nameKey, &count, errText);
}

CppSQLite3Query CRecPayBLL::GetRecListsOrderByAmount(CppSQLite3DB& db, QString startDate, QString endDate,
                                                     QString codeKey, QString nameKey, QString& errText)
{
    return Lists(db, false, true, startDate, endDate, codeKey, nameKey, nullptr, errText);
}

CppSQLite3Query CRecPayBLL::GetPayListsOrderByAmount(CppSQLite3DB& db, QString startDate, QString endDate,
                                                     QString codeKey, QString nameKey, QString& errText)
{
    return Lists(db, true, true, startDate, endDate, codeKey, nameKey, nullptr, errText);
}

CppSQLite3Query CRecPayBLL::ItemHeader(CppSQLite3DB& db, bool pay, QString date, QString code, QString name,
                                       QString& errText)
{
    const Side& s = side(pay);
    const QString sql = QStringLiteral(
                            "select sum(ifnull(InitAmount,0)) as InitAmount from ("
                            "select sum(OweAmount) as InitAmount from %1 where BillDate < ?1 and "
                            "%4 union all select -sum(%2) from Account where "
                            "AccountType='%3' and ProjectType=2 and AccountDate < ?1 and %4)")
                            .arg(s.bills, s.amount, s.accountType, PartnerMatch(2, 3));
    try {
        return db.execQuery(sql, {Safe(date), Safe(code), Safe(name)});
    } catch (const CppSQLite3Exception& e) {
        BllTexts::LogMessage(e, errText);
    }
    return {};
}

CppSQLite3Query CRecPayBLL::GetRecItemHeader(CppSQLite3DB& db, QString date, QString code, QString name,
                                             QString& errText)
{
    return ItemHeader(db, false, date, code, name, errText);
}

CppSQLite3Query CRecPayBLL::GetPayItemHeader(CppSQLite3DB& db, QString date, QString code, QString name,
                                             QString& errText)
{
    return ItemHeader(db, true, date, code, name, errText);
}

CppSQLite3Query CRecPayBLL::Item(CppSQLite3DB& db, bool pay, QString startDate, QString endDate, QString code,
                                 QString name, long& count, QString& errText)
{
    const Side& s = side(pay);
    // Of rows entered within one second the bill comes before the money
    // that settles it.
    const QString sql =
        QStringLiteral(
            "SELECT ID, ProjectType, BillDate, BillCode, Note, OweAmount, InAmount FROM ("
            "SELECT %1 AS ID, 1 AS ProjectType, BillDate, BillCode, CASE WHEN ifnull(Remark,'')='' "
            "THEN '%2' ELSE Remark END AS Note, OweAmount, 0.00 AS InAmount, CreateDate AS Entered FROM %3 "
            "WHERE BillDate BETWEEN ?1 AND ?2 AND %6 "
            "UNION ALL SELECT AccountID, ProjectType, AccountDate, AccountCode, AccountDesp, 0.00, %4, CreateDate "
            "FROM Account WHERE AccountType='%5' AND ProjectType=2 AND AccountDate BETWEEN ?1 AND ?2 "
            "AND %6) "
            "WHERE abs(ifnull(OweAmount,0))+abs(ifnull(InAmount,0)) >= 0.000000005")
            .arg(s.id, s.note, s.bills, s.amount, s.accountType, PartnerMatch(3, 4)) +
        BllList::EnteredOrder(QStringLiteral("BillDate"), QStringLiteral("ProjectType, ID"));
    try {
        return BllList::Counted(db, sql, {Safe(startDate), Safe(endDate), Safe(code), Safe(name)}, count);
    } catch (const CppSQLite3Exception& e) {
        BllTexts::LogMessage(e, errText);
    }
    return {};
}

CppSQLite3Query CRecPayBLL::GetRecItem(CppSQLite3DB& db, QString startDate, QString endDate, QString code,
                                       QString name, long& count, QString& errText)
{
    return Item(db, false, startDate, endDate, code, name, count, errText);
}

CppSQLite3Query CRecPayBLL::GetPayItem(CppSQLite3DB& db, QString startDate, QString endDate, QString code,
                                       QString name, long& count, QString& errText)
{
    return Item(db, true, startDate, endDate, code, name, count, errText);
}

int CRecPayBLL::Chart(CppSQLite3DB& db, bool pay, int n, QString startDate, QString endDate, QString codeKey,
                      QString nameKey, std::vector<ChartEntry>& table, QString& errText)
{
    table.clear();
    QString err;
    CppSQLite3Query q = Lists(db, pay, true, startDate, endDate, codeKey, nameKey, nullptr, err);
    if (q.isNull()) {
        errText = err;
        return -1;
    }
    try {
        for (int i = 0; !q.eof() && i < n; q.nextRow(), ++i) {
            const double balance = q.getFloatField(QStringLiteral("InitAmount")) +
                                   q.getFloatField(QStringLiteral("AddAmount")) -
                                   q.getFloatField(QStringLiteral("GetAmount"));
            table.push_back(
                ChartPairs::Make(ChartPairs::ShortName(q.getStringField(QStringLiteral("CompanyName"))), balance));
        }
        return 0;
    } catch (const CppSQLite3Exception& e) {
        BllTexts::LogMessage(e, errText);
    }
    return -1;
}

int CRecPayBLL::GetRecChartData(CppSQLite3DB& db, int n, QString startDate, QString endDate, QString codeKey,
                                QString nameKey, std::vector<ChartEntry>& table, QString& errText)
{
    return Chart(db, false, n, startDate, endDate, codeKey, nameKey, table, errText);
}

int CRecPayBLL::GetPayChartData(CppSQLite3DB& db, int n, QString startDate, QString endDate, QString codeKey,
                                QString nameKey, std::vector<ChartEntry>& table, QString& errText)
{
    return Chart(db, true, n, startDate, endDate, codeKey, nameKey, table, errText);
}
