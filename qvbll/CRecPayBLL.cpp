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

// ?3 the code pattern, ?4 the name pattern.
const QString kPartnerFilter = QStringLiteral(
    "(CompanyCode LIKE ?3 OR CompanyName LIKE ?4 OR CompanyName IN (SELECT CompanyName FROM Companies WHERE "
    "CompanyType IN (1,2) AND SearchCode LIKE ?4))");

// Amounts whose stored form is zero count as none.
const QString kNonZero = QStringLiteral("abs(ifnull(%1,0)) >= 0.000000005");

// ?1 start, ?2 end: the four partial sums per partner added up.
QString perPartner(const Side& s)
{
    const QString journal = QStringLiteral("FROM Account WHERE AccountType='%1' AND ProjectType=2 AND %2 AND %3")
                                .arg(s.accountType, kNonZero.arg(s.amount), kPartnerFilter);
    const QString bills =
        QStringLiteral("FROM %1 WHERE %2 AND %3").arg(s.bills, kNonZero.arg(QStringLiteral("OweAmount")), kPartnerFilter);
    const QString keys = QStringLiteral("CompanyID, CompanyCode, CompanyName");
    return QStringLiteral(
               "SELECT %1, sum(InitAmount) AS InitAmount, sum(AddAmount) AS AddAmount, sum(GetAmount) AS GetAmount "
               "FROM (SELECT %1, sum(OweAmount) AS InitAmount, 0 AS AddAmount, 0 AS GetAmount %2 AND BillDate < ?1 "
               "GROUP BY %1 "
               "UNION ALL SELECT %1, -sum(%4), 0, 0 %3 AND AccountDate < ?1 GROUP BY %1 "
               "UNION ALL SELECT %1, 0, sum(OweAmount), 0 %2 AND BillDate BETWEEN ?1 AND ?2 GROUP BY %1 "
               "UNION ALL SELECT %1, 0, 0, sum(%4) %3 AND AccountDate BETWEEN ?1 AND ?2 GROUP BY %1) "
               "GROUP BY %1")
        .arg(keys, bills, journal, s.amount);
}

}  // namespace

CppSQLite3Query CRecPayBLL::Lists(CppSQLite3DB& db, bool pay, bool byAmount, QString startDate, QString endDate,
                                  QString codeKey, QString nameKey, long* count, QString& errText)
{
    const SqlParams params{Safe(startDate), Safe(endDate), BllTexts::Contains(Safe(codeKey)),
                           BllTexts::Contains(Safe(nameKey))};
    QString sql = perPartner(side(pay));
    if (byAmount)
        sql = QStringLiteral("SELECT * FROM (%1) t WHERE round(t.InitAmount+t.AddAmount-t.GetAmount,2) > 0 "
                             "ORDER BY t.InitAmount+t.AddAmount-t.GetAmount DESC")
                  .arg(sql);
    else
        sql += QStringLiteral(" HAVING round(abs(sum(InitAmount))+abs(sum(AddAmount))+abs(sum(GetAmount)),2) > 0 "
                              "ORDER BY CompanyCode, CompanyName");
    try {
        if (count)
            return BllList::Counted(db, sql, params, *count);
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
                            "(CompanyCode=?2 or CompanyName=?3) union all select -sum(%2) from Account where "
                            "AccountType='%3' and ProjectType=2 and AccountDate < ?1 and "
                            "(CompanyCode=?2 or CompanyName=?3))")
                            .arg(s.bills, s.amount, s.accountType);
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
    const QString sql =
        QStringLiteral(
            "SELECT * FROM (SELECT %1 AS ID, 1 AS ProjectType, BillDate, BillCode, CASE WHEN ifnull(Remark,'')='' "
            "THEN '%2' ELSE Remark END AS Note, OweAmount, 0.00 AS InAmount FROM %3 WHERE BillDate BETWEEN ?1 AND ?2 "
            "AND (CompanyCode=?3 OR CompanyName=?4) "
            "UNION ALL SELECT AccountID, ProjectType, AccountDate, AccountCode, AccountDesp, 0.00, %4 FROM Account "
            "WHERE AccountType='%5' AND ProjectType=2 AND AccountDate BETWEEN ?1 AND ?2 "
            "AND (CompanyCode=?3 OR CompanyName=?4)) "
            "WHERE abs(ifnull(OweAmount,0))+abs(ifnull(InAmount,0)) >= 0.000000005 ORDER BY BillDate, BillCode")
            .arg(s.id, s.note, s.bills, s.amount, s.accountType);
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
