// The one-row shop profile SystemInfo and a few questions about the data.
// Profile updates carry no condition: the table holds one row.
#include "CSysBLL.h"

#include "BllFailure.h"
#include "ScopedTransaction.h"

#include <algorithm>

namespace {

// The column as the table spells it; throws like the engine when the table
// has no such column, so a name from a caller never shapes the statement.
QString SystemInfoColumn(CppSQLite3DB& db, const QString& column)
{
    // The limit of 0 yields the column names without fetching a row, so the check works on an
    // empty table too.
    const CppSQLite3Query q = db.execQuery(QStringLiteral("select * from SystemInfo limit 0"));
    for (int i = 0; i < q.numFields(); ++i) {
        // Case is ignored, as SQLite does for column names: "companyname" finds CompanyName, and
        // the table's spelling is returned.
        if (q.fieldName(i).compare(column, Qt::CaseInsensitive) == 0)
            return q.fieldName(i);
    }
    // Code 1 is SQLite's general error. SaveSystemInfo catches this like any failed statement and
    // answers -1.
    throw CppSQLite3Exception(1, QStringLiteral("no such column: %1").arg(column));
}

// A text column of the first row; empty without a row.
QString FirstRowText(CppSQLite3DB& db, const QString& column)
{
    // Errors are not caught here; the caller decides what a failed read means.
    const CppSQLite3Query q = db.execQuery(QStringLiteral("select * from SystemInfo limit 1 "));
    return q.eof() ? QString() : q.fieldValue(column);
}

}  // namespace

// The column name is used only to pick a field from the fetched row and never enters the
// statement. An empty result can mean no row, an empty field or a failure; only the failure is
// reported.
QString CSysBLL::GetSystemInfo(CppSQLite3DB& db, QString column)
{
    try {
        const CppSQLite3Query q = db.execQuery(QStringLiteral("select * from SystemInfo "));
        return q.eof() ? QString() : q.fieldValue(column);
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("GetSystemInfo"), e, QStringLiteral(" Error:%s"));
        return {};
    }
}

// Returns 0 for an empty column name, -1 for an unknown column or a database error, and 1 when the
// update ran. The 1 does not show whether a row existed to be changed.
int CSysBLL::SaveSystemInfo(CppSQLite3DB& db, QString column, QString value)
{
    GetSafeString(column);
    GetSafeString(value);
    if (column.isEmpty())
        return 0;
    try {
        // A column name cannot be bound as a parameter and has to stand in the statement text.
        // That is why the name comes from the table itself, while the value is bound.
        const QString name = SystemInfoColumn(db, column);
        db.execDML(QStringLiteral("update SystemInfo set %1 = ? ").arg(name), {value});
        return 1;
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("SaveSystemInfo"), e, QStringLiteral(" Error:%s"));
        return -1;
    }
}

// Measures how much of the profile is filled in, on a scale of 0 to 100. If a field read fails
// halfway, the points gathered so far are still returned.
int CSysBLL::GetSystemInfoPercent(CppSQLite3DB& db, QString& /*unused*/)
{
    // Six items at 17 points make 102, which the final minimum cuts to 100. Three filled items
    // give 51 and five give 85. Adding an item means choosing this value anew.
    constexpr int kPerItem = 17;
    int sum = 0;
    try {
        const CppSQLite3Query q = db.execQuery(QStringLiteral("select * from SystemInfo limit 1 "));
        if (q.eof())
            return 0;
        for (const char* column : {"Industry", "CompanyName", "OperMode", "StoreAddress", "Contact"}) {
            if (!q.fieldValue(QString::fromLatin1(column)).isEmpty())
                sum += kPerItem;
        }
        // The two contact fields share one item: either of them earns the 17 points, and both
        // together earn no more. Field3 is the column SaveQQ writes.
        if (!q.fieldValue(QStringLiteral("SafeEmail")).isEmpty() || !q.fieldValue(QStringLiteral("Field3")).isEmpty())
            sum += kPerItem;
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("GetSystemInfoPercent"), e, QStringLiteral(" Error:%s"));
    }
    return std::min(sum, 100);
}

// industry and operMode are set only when the result is 1; otherwise they keep what the caller put
// in. third has no source in the table and is only cleared.
int CSysBLL::GetStoreInfo(CppSQLite3DB& db, QString& industry, QString& operMode, QString& third)
{
    try {
        const CppSQLite3Query q = db.execQuery(QStringLiteral("select Industry,OperMode from SystemInfo "));
        if (q.eof())
            return 0;
        industry = q.fieldValue(QStringLiteral("Industry"));
        operMode = q.fieldValue(QStringLiteral("OperMode"));
        third.clear();
        return 1;
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("GetStoreInfo"), e);
        return 0;
    }
}

// Both outputs are cleared before the query, so they are empty when there is no profile row and
// also when the query throws to the caller.
void CSysBLL::GetContactMail(CppSQLite3DB& db, QString& email, QString& contact)
{
    email.clear();
    contact.clear();
    const CppSQLite3Query q = db.execQuery(QStringLiteral("SELECT * FROM SystemInfo"));
    if (q.eof())
        return;
    email = q.fieldValue(QStringLiteral("SafeEmail"));
    contact = q.fieldValue(QStringLiteral("Contact"));
}

// The fallback is the same version that SaveIndustryInfo writes into a new row, so a shop without
// a profile reports what a fresh one would. A row with an empty Version returns the empty text.
QString CSysBLL::GetAppVersion(CppSQLite3DB& db)
{
    const CppSQLite3Query q = db.execQuery(QStringLiteral("select * from SystemInfo limit 1 "));
    return q.eof() ? QStringLiteral("1.0.0.1") : q.fieldValue(QStringLiteral("Version"));
}

// Needs an existing profile row; without one nothing is stored and the result is 0.
int CSysBLL::SaveNewAppVersion(CppSQLite3DB& db, const QString& version)
{
    return db.execDML(QStringLiteral("update SystemInfo set Version=? "), {version});
}

// The account is kept in Field5. A failed read looks the same as no account and leaves no message.
QString CSysBLL::GetKuaipanAccount(CppSQLite3DB& db)
{
    try {
        return FirstRowText(db, QStringLiteral("Field5"));
    } catch (...) {
        return {};
    }
}

// Failures are swallowed; a caller that must know whether the account was stored has to read it
// back.
void CSysBLL::SaveKuaipanAccount(CppSQLite3DB& db, QString account)
{
    GetSafeString(account);
    try {
        db.execDML(QStringLiteral("update SystemInfo set Field5=? "), {account});
    } catch (...) {
    }
}

// Prefers the sign stored in Field4 and falls back to the shop's name when that is empty. With
// neither, or after a failed query, the result is empty.
QString CSysBLL::GetSMSSign(CppSQLite3DB& db)
{
    QString sign;
    try {
        const CppSQLite3Query q = db.execQuery(QStringLiteral("select * from SystemInfo limit 1 "));
        if (!q.eof()) {
            sign = q.fieldValue(QStringLiteral("Field4"));
            if (sign.isEmpty())
                sign = q.fieldValue(QStringLiteral("CompanyName"));
        }
    } catch (...) {
    }
    return sign;
}

// Saving an empty sign is the way back to the shop's name, because GetSMSSign then takes
// CompanyName.
void CSysBLL::SaveSMSSign(CppSQLite3DB& db, QString sign)
{
    GetSafeString(sign);
    try {
        db.execDML(QStringLiteral("update SystemInfo set Field4=? "), {sign});
    } catch (...) {
    }
}

// The number goes into Field3, where GetSystemInfoPercent counts it as a contact. The result is 0
// without a profile row and -1 on failure.
int CSysBLL::SaveQQ(CppSQLite3DB& db, const QString& number)
{
    try {
        return db.execDML(QStringLiteral("UPDATE SystemInfo set Field3 = ?;"), {number});
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("SaveQQ"), e, QStringLiteral(":%s"));
        return -1;
    }
}

// The profile's industry is matched by name against SystemProdType to find the type's code.
// Returns 0 with both outputs untouched when there is no profile or its industry is not in the
// catalogue.
int CSysBLL::GetUserGuidAndSelType(CppSQLite3DB& db, QString& guid, QString& typeId)
{
    const CppSQLite3Query q = db.execQuery(
        QStringLiteral("SELECT A.SysGUID AS GUID,B.Code AS TypeID FROM SystemInfo AS A ,SystemProdType AS B "
                       "WHERE A.Industry = B.TypeName"));
    if (q.eof())
        return 0;
    guid = q.fieldValue(QStringLiteral("GUID"));
    typeId = q.fieldValue(QStringLiteral("TypeID"));
    return 1;
}

// Besides the industry and the library products, the chosen categories of every industry are
// removed. Returns 1 even when there was nothing to remove; an error leaves before the commit and
// gives -1.
int CSysBLL::DeleteIndustryType(CppSQLite3DB& db)
{
    try {
        // One change: never the industry gone and its catalogue products kept.
        ScopedTransaction unit(db);
        db.execDML(QStringLiteral("UPDATE SystemInfo SET Industry='';"));
        db.execDML(QStringLiteral("DELETE FROM Products WHERE IsLocal=0"));
        db.execDML(QStringLiteral("DELETE FROM UserSelProdType;"));
        unit.commit();
        return 1;
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("DeleteIndustryType"), e);
        return -1;
    }
}

// Returns 1 as soon as one bill, purchases first, has a rate below 1. A missing rate is read as 1,
// no discount, so old bills without a value do not count, while a rate of 0.9 does. A failed query
// also answers 0.
int CSysBLL::IsUseDiscountRate(CppSQLite3DB& db)
{
    try {
        for (const char* sql : {"select * from PurBills where ifnull(DisCountRate,1)<1;",
                                "select * from SaleBills where ifnull(DisCountRate,1)<1;"}) {
            if (!db.execQuery(QString::fromLatin1(sql)).eof())
                return 1;
        }
        return 0;
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("IsUseDiscountRate"), e);
        return 0;
    }
}

// Answers 1 when the catalogue table does not exist, the number of matching types when it does,
// and -1 on failure. Callers should test for a positive value, since -1 is not zero either.
int CSysBLL::IsExistNewColthing(CppSQLite3DB& db)
{
    try {
        if (!db.tableExists(QStringLiteral("SystemProdType")))
            return 1;
        return db.execScalar(QStringLiteral("Select count(*) from SystemProdType where TypeName = '服装鞋帽';"));
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("IsExistNewColthing"), e, QStringLiteral(":%s"));
        return -1;
    }
}

// Both the name and the parent must match, so the same type name under another parent is not
// returned.
CppSQLite3Query CSysBLL::GetSystemProdType(CppSQLite3DB& db, QString typeName, int parentId)
{
    try {
        return db.execQuery(QStringLiteral("select *from SystemProdType where TypeName =? and ParentID = ?"),
                            {typeName, parentId});
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("GetSystemProdType"), e, QStringLiteral(":%s"));
        return {};
    }
}

// Only kind 1 counts sales; any other value counts purchases. Bills with BillType 0 or below are
// left out of both.
long CSysBLL::GetBillHisCount(CppSQLite3DB& db, int kind)
{
    return db.execScalar(kind == 1 ? QStringLiteral("SELECT COUNT(*) FROM SaleBills WHERE BillType>0")
                                   : QStringLiteral("SELECT COUNT(*) FROM PurBills WHERE BillType>0"));
}
