/*
 * Looks up partners for a pick list with a statement put together from the type, the key and the
 * system flag. Conditions and parameters are built separately, so a change to one must be matched
 * in the other.
 */
#include "CCustomerBLL.h"

#include "BllTexts.h"

CppSQLite3Query CCustomerBLL::QueryCompForSelect(CppSQLite3DB& db, QString key, bool withSystem, int companyType,
                                                 QString& errText)
{
    if (companyType < 0 || companyType > 2)
        return {};
    QString sql = QStringLiteral("SELECT SearchCode, CompanyName FROM Companies WHERE IsDisable=0 AND ");
    sql += companyType == 0 ? QStringLiteral("CompanyType IN (1,2)") : QStringLiteral("CompanyType=?2");
    sql += QStringLiteral(" AND (CompanyCode LIKE ?1 OR CompanyName LIKE ?1 OR SearchCode LIKE ?1)");
    if (!withSystem)
        sql += QStringLiteral(" AND IsSystem<1");
    sql += QStringLiteral(" ORDER BY %1, IsSystem DESC, SearchCode;")
               .arg(BllTexts::ExactFirst(QStringLiteral("CompanyName")));
    const QString safe = BllTexts::Safe(key);
    SqlParams params{BllTexts::Contains(safe)};
    if (companyType != 0)
        params.emplace_back(companyType);
    // The bare key goes last, for the ordering that puts exact names first. It is parameter 2 when
    // companyType is 0 and parameter 3 otherwise.
    params.emplace_back(safe);
    try {
        return db.execQuery(sql, params);
    } catch (const CppSQLite3Exception&) {
        errText = QStringLiteral("执行查询往来单位资资料时SQL报错,sql:%1").arg(sql);
        CSuperLog::WriteLog(errText, LOG_LEVEL_INFO, true);
    }
    return {};
}
