// Questions, codes and lookups of the partners.
#include "CCustomerBLL.h"

#include "BllFailure.h"
#include "BllTexts.h"
#include "CSysBLL.h"

using BllTexts::Safe;

namespace {

const QString kSqlFailed = QStringLiteral("SQL执行失败!");

// A list query, or an empty result with the standard failure text.
CppSQLite3Query listQuery(CppSQLite3DB& db, const QString& sql, const SqlParams& params, QString& errText)
{
    // Callers can loop over the result without checking for failure first; only errText tells a
    // failed statement from a search without hits.
    try {
        return db.execQuery(sql, params);
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Standard(kSqlFailed, e, sql, &errText);
    }
    return {};
}

}  // namespace

int CCustomerBLL::IsHasBills(CppSQLite3DB& db, int companyId, QString& errText)
{
    // UNION drops duplicates, so a sale and a purchase that share the identifier 7 count as one.
    // The result is exact as a test for zero but may be lower than the true number of bills.
    const QString sql = QStringLiteral("SELECT count(*) FROM (SELECT SaleID FROM SaleBills WHERE CompanyID=?1 AND "
                                       "IsSystem=0 UNION SELECT PurID FROM PurBills WHERE CompanyID=?1 AND IsSystem=0);");
    try {
        return db.execScalar(sql, {companyId});
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Standard(kSqlFailed, e, sql, &errText);
    }
    return -1;
}

bool CCustomerBLL::IsExisted(CppSQLite3DB& db, QString name, int excludeId, QString& errText)
{
    // Leaving out excludeId lets a partner keep its own name when it is edited. The name is
    // compared as given, so the caller passes it through Safe first, as UpdateContactByID does.
    const QString sql = QStringLiteral("SELECT count(*) FROM Companies WHERE CompanyType IN (1,2) AND CompanyName=? "
                                       "AND CompanyID<>?;");
    try {
        return db.execScalar(sql, {name, excludeId}) > 0;
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Standard(kSqlFailed, e, sql, &errText);
    }
    return false;
}

bool CCustomerBLL::IsExisted(CppSQLite3DB& db, QString name)
{
    return db.execScalar(QStringLiteral("SELECT count(*) FROM Companies WHERE CompanyType IN (1,2) AND CompanyName=?;"),
                         {name}) > 0;
}

QString CCustomerBLL::GetNewCustomerCode(CppSQLite3DB& db, int companyType, QString& errText)
{
    // Newest means the highest CompanyID, not the highest code. If the newest partner has code 5
    // and an older one 9, the next code is drawn from 5.
    const QString sql =
        QStringLiteral("SELECT CompanyCode FROM Companies WHERE CompanyType=? ORDER BY CompanyID DESC LIMIT 1;");
    QString last;
    try {
        last = db.execScalarStr(sql, {companyType});
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Standard(kSqlFailed, e, sql, &errText);
    }
    // After a failure last is still empty and a code is drawn from that, so the caller has to look
    // at errText and not at the returned code.
    return CSysBLL::GetNewCode(last);
}

int CCustomerBLL::GetCompanyIDByName(CppSQLite3DB& db, QString name)
{
    QString errText;
    CppSQLite3Query q = QueryCompanyByName(db, name, errText);
    int id = 0;
    // The rows come in ascending CompanyID and the last one wins: with IDs 5 and 9 under one name
    // the result is 9. A failed query gives 0 just like an unknown name, since errText stays
    // local.
    for (; !q.eof(); q.nextRow())
        id = q.getIntField(QStringLiteral("CompanyID"));
    return id;
}

bool CCustomerBLL::HaveCustData(CppSQLite3DB& db)
{
    // Built-in partners are left out by ID here, not by IsSystem as in the list queries. A row
    // whose IsDisable or IsDelete is NULL is not counted, because a comparison with NULL is not
    // true.
    return db.execScalar(QStringLiteral("SELECT count(*) FROM Companies WHERE CompanyID>3 AND CompanyType=1 AND "
                                        "IsDisable<>1 AND IsDelete<>1;")) > 0;
}

bool CCustomerBLL::HaveSuppData(CppSQLite3DB& db)
{
    return db.execScalar(QStringLiteral("SELECT count(*) FROM Companies WHERE CompanyID>3 AND CompanyType=2 AND "
                                        "IsDisable<>1 AND IsDelete<>1;")) > 0;
}

CppSQLite3Query CCustomerBLL::QueryCompanyList(CppSQLite3DB& db, QString key, int includeDisabled, int companyType,
                                               QString& errText)
{
    QString sql = QStringLiteral("SELECT * FROM Companies WHERE IsSystem=0 AND (CompanyCode LIKE ?1 OR "
                                 "CompanyName LIKE ?1 OR SearchCode LIKE ?1)");
    SqlParams params{BllTexts::Contains(Safe(key))};
    if (companyType != 0) {
        // The type is bound only when the condition is added, and it must follow the key in params
        // because the placeholders are numbered.
        sql += QStringLiteral(" AND CompanyType=?2");
        params.emplace_back(companyType);
    }
    if (includeDisabled == 0)
        sql += QStringLiteral(" AND IsDisable=0");
    return listQuery(db, sql + QStringLiteral(" ORDER BY CompanyName DESC;"), params, errText);
}

CppSQLite3Query CCustomerBLL::QueryCompanyByID(CppSQLite3DB& db, int companyId, QString& errText)
{
    return listQuery(db, QStringLiteral("SELECT * FROM Companies WHERE CompanyID=?;"), {companyId}, errText);
}

CppSQLite3Query CCustomerBLL::QueryCompanyByName(CppSQLite3DB& db, QString name, QString& errText)
{
    return listQuery(db,
                     QStringLiteral("SELECT * FROM Companies WHERE CompanyType IN (1,2) AND CompanyName=? "
                                    "ORDER BY CompanyID;"),
                     {Safe(name)}, errText);
}

CppSQLite3Query CCustomerBLL::QueryCompanyByNameTel(CppSQLite3DB& db, int companyType, QString nameKey,
                                                    QString telKey, bool includeDisabled, QString& errText)
{
    // Name and telephone must both match. A row whose Tel is NULL fails the LIKE whatever key is
    // given.
    QString sql = QStringLiteral("SELECT * FROM Companies WHERE CompanyType=? AND IsSystem=0 AND CompanyName LIKE ? "
                                 "AND Tel LIKE ?");
    if (!includeDisabled)
        sql += QStringLiteral(" AND IsDisable=0");
    return listQuery(db, sql + QStringLiteral(" ORDER BY CompanyID DESC;"),
                     {companyType, BllTexts::Contains(Safe(nameKey)), BllTexts::Contains(Safe(telKey))}, errText);
}

CppSQLite3Query CCustomerBLL::QueryByKeyword(CppSQLite3DB& db, int companyType, QString key, bool showAll,
                                             QString& errText)
{
    QString sql = QStringLiteral("SELECT * FROM Companies WHERE CompanyType=?1 AND IsSystem=0 AND (CompanyName LIKE ?2 "
                                 "OR Tel LIKE ?2 OR Contact LIKE ?2 OR SearchCode LIKE ?2)");
    // "Has a debt" in cents, as the debt is kept.
    if (!showAll)
        sql += QStringLiteral(" AND abs(ifnull(CurAmount,0))>=0.005");
    return listQuery(db, sql + QStringLiteral(" ORDER BY SearchCode;"), {companyType, BllTexts::Contains(Safe(key))},
                     errText);
}
