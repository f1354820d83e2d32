// The address book: contacts (Companies rows) filed under contact groups
// (Project rows of types 4 to 6).
#include "BllFailure.h"
#include "BllTexts.h"
#include "CAccountBLL.h"
#include "CCustomerBLL.h"
#include "CPurBLL.h"
#include "CSaleBLL.h"
#include "CStocksBLL.h"
#include "CSuperLog.h"
#include "CSysBLL.h"

using BllTexts::FirstPY;
using BllTexts::Safe;

namespace {

constexpr int kUserGroup = 6;
// Spliced into the Project statements with arg, so the existence checks, the rename and the
// deletes work on the same three types. A name taken by a group of one type is therefore taken for
// the other two as well.
const QString kGroupKinds = QStringLiteral("ProjectType IN (4,5,6)");

// "Method:statement" into the log.
void LogFailure(const char* method, const QString& sql)
{
    CSuperLog::WriteLog(QLatin1String(method) + QLatin1Char(':') + sql, LOG_LEVEL_INFO, true);
}

// Runs body; a database failure is logged with the statement in sql.
template <typename Body>
auto Guarded(const char* method, QString& sql, Body body, decltype(body()) failed)
{
    // sql is held by reference because a body with several steps assigns the next statement to it
    // before running that one. When the INSERT of AddContactsGroup fails, the log shows the INSERT
    // and not the count that ran before it. A body that adds a new statement must keep to this, or
    // the log names the wrong one.
    try {
        return body();
    } catch (const CppSQLite3Exception&) {
        LogFailure(method, sql);
        return failed;
    }
}

}  // namespace

CppSQLite3Query CCustomerBLL::QueryContactList(CppSQLite3DB& db, QString key, QString& errText)
{
    // Covers every CompanyType and applies no filter on disabled or deleted rows. Entries without
    // a group are listed too, and SQLite sorts a NULL ContactGroup before the named ones. The
    // numbered ?1 lets one bound pattern serve all four LIKE tests.
    const QString sql = QStringLiteral("SELECT * FROM Companies WHERE IsSystem=0 AND (CompanyName LIKE ?1 OR Tel LIKE "
                                       "?1 OR Mobile LIKE ?1 OR SearchCode LIKE ?1) ORDER BY ContactGroup, SearchCode");
    try {
        return db.execQuery(sql, {BllTexts::Contains(Safe(key))});
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Standard(QStringLiteral("SQL执行失败!"), e, sql, &errText);
        return {};
    }
}

CppSQLite3Query CCustomerBLL::GetContactGroup(CppSQLite3DB& db, QString key, int allKinds)
{
    QString sql = QStringLiteral("SELECT * FROM Project WHERE %1 AND ProjectName LIKE ? ORDER BY ProjectType, "
                                 "ProjectName")
                      .arg(allKinds != 0 ? kGroupKinds : QStringLiteral("ProjectType=6"));
    return Guarded(
        "GetContactGroup", sql, [&] { return db.execQuery(sql, {BllTexts::Contains(Safe(key))}); }, CppSQLite3Query());
}

CppSQLite3Query CCustomerBLL::GetContactsGroup(CppSQLite3DB& db, QString groupName)
{
    QString sql = QStringLiteral("SELECT * FROM Project WHERE %1 AND ProjectName=?").arg(kGroupKinds);
    return Guarded(
        "GetContactsGroup", sql, [&] { return db.execQuery(sql, {Safe(groupName)}); }, CppSQLite3Query());
}

CppSQLite3Query CCustomerBLL::GetContactsByGroup(CppSQLite3DB& db, QString groupName, QString key, long& count)
{
    // Kept without its SELECT head so that the count and the list share one condition and one
    // parameter set. An empty group name makes ?1='' true and so drops the group filter, while the
    // IFNULL test still leaves out entries that have no group. Disabled entries are included.
    QString sql = QStringLiteral("FROM Companies WHERE IFNULL(ContactGroup,'')<>'' AND (ContactGroup=?1 OR ?1='') AND "
                                 "(SearchCode LIKE ?2 OR CompanyName LIKE ?2 OR Tel LIKE ?2 OR Mobile LIKE ?2) AND "
                                 "IsSystem=0");
    const SqlParams params{Safe(groupName), BllTexts::Contains(Safe(key))};
    return Guarded(
        "GetContactsByGroup", sql,
        [&] {
            // The count runs first, so when it fails the caller's count keeps its old value.
            count = db.execScalar(QStringLiteral("select Count(*) ") + sql, params);
            return db.execQuery(QStringLiteral("SELECT * ") + sql + QStringLiteral(" ORDER BY CompanyType"), params);
        },
        CppSQLite3Query());
}

CppSQLite3Query CCustomerBLL::GetADDContacts(CppSQLite3DB& db, long& count)
{
    // Unlike GetContactsByGroup this asks for no group, so plain contacts with an empty
    // ContactGroup are counted and listed too, but disabled or deleted ones are not.
    QString sql =
        QStringLiteral("FROM Companies WHERE CompanyType=3 AND IsSystem=0 AND IsDisable=0 AND IsDelete=0");
    return Guarded(
        "GetADDContacts", sql,
        [&] {
            count = db.execScalar(QStringLiteral("select Count(*) ") + sql);
            return db.execQuery(QStringLiteral("SELECT * ") + sql + QStringLiteral(" ORDER BY CompanyType"));
        },
        CppSQLite3Query());
}

CppSQLite3Query CCustomerBLL::GetContactsBySelect(CppSQLite3DB& db)
{
    QString sql = QStringLiteral("SELECT * FROM Companies WHERE IFNULL(ContactGroup,'')<>'' AND IsSystem=0 AND "
                                 "IsSelect=1 ORDER BY CompanyType");
    return Guarded(
        "GetContactsBySelect", sql, [&] { return db.execQuery(sql); }, CppSQLite3Query());
}

int CCustomerBLL::IsUseGroup(CppSQLite3DB& db, QString groupName)
{
    // Only entries that are neither disabled nor deleted count here, so a group can give 0
    // although GetContactsByGroup still lists entries for it.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM Companies WHERE (ContactGroup=?1 OR ?1='') AND IsSystem=0 AND "
                                 "IsDisable=0 AND IsDelete=0");
    return Guarded(
        "IsUseGroup", sql, [&] { return db.execScalar(sql, {Safe(groupName)}) > 0 ? 1 : 0; }, -1);
}

int CCustomerBLL::AddContactsGroup(CppSQLite3DB& db, QString groupName)
{
    groupName = Safe(groupName);
    QString sql = QStringLiteral("SELECT COUNT(*) FROM Project WHERE %1 AND ProjectName=?").arg(kGroupKinds);
    return Guarded(
        "AddContactsGroup", sql,
        [&] {
            // The check spans types 4 to 6 although the new row is always of type 6, so a user
            // group cannot take the name of a customer or supplier group. The 1 is no failure:
            // AddContacts relies on that and stops only on a negative result.
            if (db.execScalar(sql, {groupName}) > 0)
                return 1;
            sql = QStringLiteral("INSERT INTO Project(ProjectName,ProjectType,AccountType,SearchCode,IsDisable,"
                                 "IsDelete,IsSystem,SyncState,UserID,UserName,CreateDate,LastUpdateDate) "
                                 "VALUES(?,?,'',?,0,0,0,0,'','',?,?)");
            const QString now = BllTexts::NowLong();
            db.execDML(sql, {groupName, kUserGroup, FirstPY(groupName), now, now});
            return 0;
        },
        -1);
}

int CCustomerBLL::UpdateContactsGroup(CppSQLite3DB& db, QString oldName, QString newName)
{
    oldName = Safe(oldName);
    newName = Safe(newName);
    QString sql = QStringLiteral("SELECT COUNT(*) FROM Project WHERE %1 AND ProjectName=?").arg(kGroupKinds);
    return Guarded(
        "UpdateContactsGroup", sql,
        [&] {
            // The group being renamed is not excluded from the count, so passing the same old and
            // new name finds the group itself and returns 1 with nothing written.
            if (db.execScalar(sql, {newName}) > 0)
                return 1;
            sql = QStringLiteral("UPDATE Project SET ProjectName=? WHERE %1 AND ProjectName=?").arg(kGroupKinds);
            db.execDML(sql, {newName, oldName});
            // Companies rows refer to their group by its name and not by an ID, so they must be
            // rewritten along with the Project row; otherwise GetContactsByGroup would find
            // nothing under the new name.
            sql = QStringLiteral("UPDATE Companies SET ContactGroup=? WHERE ContactGroup=?");
            db.execDML(sql, {newName, oldName});
            return 0;
        },
        -1);
}

int CCustomerBLL::DeleteContactsGroup(CppSQLite3DB& db, QString groupName)
{
    QString sql = QStringLiteral("DELETE FROM Project WHERE %1 AND ProjectName=?").arg(kGroupKinds);
    return Guarded(
        "DeleteContactsGroup", sql,
        [&] {
            // The number of deleted rows is not looked at, so a name without a group gives 0 too.
            // Entries left behind still turn up in GetContactsByGroup, which reads only their
            // ContactGroup text.
            db.execDML(sql, {Safe(groupName)});
            return 0;
        },
        -1);
}

int CCustomerBLL::DeletGroupandContacts(CppSQLite3DB& db, QString groupName)
{
    groupName = Safe(groupName);
    QString sql = QStringLiteral("SELECT CompanyType,CompanyID FROM Companies WHERE ContactGroup=?");
    return Guarded(
        "DeletGroupandContacts", sql,
        [&] {
            // The members are collected first, so the reading query is gone before the checks and
            // the deletes use the same connection.
            std::vector<std::pair<int, int>> members;
            for (CppSQLite3Query q = db.execQuery(sql, {groupName}); !q.eof(); q.nextRow())
                members.emplace_back(q.getIntField(0), q.getIntField(1));
            CSysBLL sys;
            // All members are asked before the first delete. With three entries of which only the
            // last is refused, the result is -2 and the group and all three stay. The text in
            // message is dropped; the caller gets just the code.
            for (const auto& [type, id] : members) {
                QString message;
                if (sys.GetTipsMsgByCompanies(db, type, id, message) != 1)
                    return -2;
            }
            sql = QStringLiteral("DELETE FROM Project WHERE %1 AND ProjectName=?").arg(kGroupKinds);
            db.execDML(sql, {groupName});
            sql = QStringLiteral("DELETE FROM Companies WHERE ContactGroup=?");
            db.execDML(sql, {groupName});
            return 0;
        },
        -1);
}

int CCustomerBLL::AddContacts(CppSQLite3DB& db, QString groupName, QString name, QString mobile)
{
    groupName = Safe(groupName);
    name = Safe(name);
    const QString initials = FirstPY(name);
    // Only plain contacts of the same group are compared, so a customer of that name, or the same
    // contact in another group, does not stop the insert.
    QString sql = QStringLiteral(
        "SELECT CompanyID FROM Companies WHERE CompanyName=? AND ContactGroup=? AND CompanyType=3 LIMIT 1");
    return Guarded(
        "AddContacts", sql,
        [&] {
            CppSQLite3Query existing = db.execQuery(sql, {name, groupName});
            // An ID is returned here, so a caller must read a positive result as "already there"
            // and not as an error; the stored mobile number is left as it is.
            if (!existing.eof())
                return existing.getIntField(0);
            // Ends the lookup before the writes below; its statement would otherwise stay open
            // until the end of the body.
            existing.finalize();
            if (AddContactsGroup(db, groupName) < 0)
                return -1;
            sql = QStringLiteral("INSERT INTO Companies(CompanyName,CompanyCode,SearchCode,CompanyType,Mobile,"
                                 "ContactGroup) VALUES(?,?,?,3,?,?)");
            // The initials of the name serve as both the code and the search code. Columns not
            // named in the INSERT take the defaults of the table.
            db.execDML(sql, {name, initials, initials, Safe(mobile), groupName});
            return 0;
        },
        -1);
}

int CCustomerBLL::UpdateContactByID(CppSQLite3DB& db, QString groupName, QString name, QString tel, int companyId)
{
    groupName = Safe(groupName);
    name = Safe(name);
    tel = Safe(tel);
    QString sql = QStringLiteral("SELECT CompanyType FROM Companies WHERE CompanyID=?");
    return Guarded(
        "UpdateContactByID", sql,
        [&] {
            const int type = db.execScalar(sql, {companyId});
            // Customers and suppliers need a name that is unique among all partners of these two
            // types. For a plain contact only the check within the group, below, applies.
            if (type == kCustomer || type == kSupplier) {
                QString ignored;
                if (IsExisted(db, name, companyId, ignored))
                    return 1;
            }
            sql = QStringLiteral("SELECT CompanyID FROM Companies WHERE CompanyName=? AND ContactGroup=?");
            // Looks at entries of every type in the target group. The entry's own row is skipped,
            // so saving it under an unchanged name is allowed.
            for (CppSQLite3Query q = db.execQuery(sql, {name, groupName}); !q.eof(); q.nextRow()) {
                if (q.getIntField(0) != companyId)
                    return 1;
            }
            const QString initials = FirstPY(name);
            sql = QStringLiteral("SELECT IFNULL((SELECT CompanyType FROM Companies WHERE CompanyID=?),1)");
            // The inner SELECT gives NULL when there is no value, and IFNULL turns that into 1,
            // the customer type.
            int newType = db.execScalar(sql, {companyId});
            // Only a plain contact changes its type. A customer (1) filed under "供应商" stays 1, and
            // a contact (3) filed under a user group stays 3.
            if (newType == kContact) {
                if (groupName == QStringLiteral("客户"))
                    newType = kCustomer;
                else if (groupName == QStringLiteral("供应商"))
                    newType = kSupplier;
            }
            sql = QStringLiteral("UPDATE Companies SET ContactGroup=?,CompanyType=?,CompanyName=?,CompanyCode=?,Tel=?,"
                                 "Mobile=? WHERE CompanyID=?");
            // The code is replaced by the initials of the new name, for customers and suppliers
            // too, and the one number given fills both Tel and Mobile.
            db.execDML(sql, {groupName, newType, name, initials, tel, tel, companyId});
            // The customer prices hold their own copy of name and code, so they are rewritten with
            // the same values as the partner row.
            sql = QStringLiteral("UPDATE CompPrice SET CompanyName=?,CompanyCode=? WHERE CompanyID=?");
            db.execDML(sql, {name, initials, companyId});
            // Makes the group when it is missing. The usual result 1, meaning that it exists,
            // needs no handling.
            AddContactsGroup(db, groupName);
            QString e1, e2, e3, e4;
            CSaleBLL().UpdateBillComName(db, companyId, name, initials, e1);
            CPurBLL().UpdateBillComName(db, companyId, name, initials, e2);
            CStocksBLL().UpdateBillComName(db, companyId, name, initials, e3);
            CAccountBLL().UpdateBillComName(db, companyId, name, initials, e4);
            return 0;
        },
        -1);
}

int CCustomerBLL::DeleteContactByID(CppSQLite3DB& db, int companyId)
{
    // The type condition sits in the statement itself, so the ID of a customer or supplier matches
    // no row and no lookup is needed beforehand.
    QString sql = QStringLiteral("DELETE FROM Companies WHERE CompanyID=? AND CompanyType=3");
    return Guarded(
        "DeleteContactByID", sql,
        [&] {
            db.execDML(sql, {companyId});
            return 0;
        },
        -1);
}

int CCustomerBLL::UpdateIsSelectByID(CppSQLite3DB& db, int isSelect, int companyId)
{
    // GetContactsBySelect picks rows where IsSelect is exactly 1, so any other value takes the
    // entry out of the selection.
    QString sql = QStringLiteral("UPDATE Companies SET IsSelect=? WHERE CompanyID=?");
    return Guarded(
        "UpdateIsSelectByID", sql,
        [&] {
            db.execDML(sql, {isSelect, companyId});
            return 0;
        },
        -1);
}

int CCustomerBLL::ClearSelect(CppSQLite3DB& db)
{
    QString sql = QStringLiteral("UPDATE Companies SET IsSelect=0 WHERE IsSelect=1");
    return Guarded(
        "ClearSelect", sql,
        [&] {
            db.execDML(sql);
            return 0;
        },
        -1);
}
