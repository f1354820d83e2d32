/*
 * Turns a look-up by name into a PartnerStanding; an empty name, a null query and a
 * CppSQLite3Exception all give the default value, with neither `stored` nor `missing` set.
 */
#include "PartnerStanding.h"

#include "CCustomerBLL.h"
#include "CppSQLite3Exception.h"

PartnerStanding ReadPartnerStanding(CppSQLite3DB& db, const QString& name)
{
    if (name.isEmpty())
        return {};
    try {
        QString err;
        CppSQLite3Query q = CCustomerBLL().QueryCompanyByName(db, name, err);
        if (q.isNull())
            return {};
        // A row whose CompanyID is not positive counts as no partner.
        if (q.eof() || q.getIntField(QStringLiteral("CompanyID")) <= 0)
            return {false, 0, false, true};
        return {true, q.getIntField(QStringLiteral("CompanyType"), -1), q.getIntField(QStringLiteral("IsSystem")) == 1,
                false};
    } catch (const CppSQLite3Exception&) {
        return {};
    }
}
