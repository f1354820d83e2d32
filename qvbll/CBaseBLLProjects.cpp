/*
 * Keeps the income and expense items of Project and the copies of their name and kind in the
 * journal table Account. The filter kItems separates them from the address-book groups that share
 * the table. A name is unique among the items whatever their kind, which InsertProject and
 * UpdateProject check through IsExist before they write. A stopped item keeps its row with
 * IsDisable=1, so its name stays taken until it is started again or deleted.
 */
#include "CBaseBLL.h"

#include "BllTexts.h"
#include "ScopedTransaction.h"

using BllTexts::LogMessage;
using BllTexts::Safe;

namespace {
const QString kNameTaken = QStringLiteral("请输入不重复的项目名称！");
// Items of the journal; types 4 to 6 are address-book groups.
const QString kItems = QStringLiteral("ProjectType<4");
}  // namespace

CppSQLite3Query CBaseBLL::GetProject(CppSQLite3DB& db, QString accountTypeKey, int includeDisabled,
                                     QString& errText)
{
    try {
        QString sql = QStringLiteral("SELECT * FROM Project WHERE %1 AND AccountType LIKE ?").arg(kItems);
        // Stopped items are left out when includeDisabled is 0; another value returns them
        // together with the active ones.
        if (includeDisabled == 0)
            sql += QStringLiteral(" AND IsDisable=0");
        return db.execQuery(sql + QLatin1Char(';'), {BllTexts::Contains(Safe(accountTypeKey))});
    } catch (const CppSQLite3Exception& e) {
        LogMessage(e, errText);
    }
    return {};
}

CppSQLite3Query CBaseBLL::GetProjectByKey(CppSQLite3DB& db, QString key, QString accountType, int projectType,
                                          int includeDisabled, QString& errText)
{
    try {
        const QString pattern = BllTexts::Contains(Safe(key));
        accountType = Safe(accountType);
        // The values must be added in the order in which their placeholders appear in the text.
        // With an account type and projectType 3 the list is pattern, pattern, account type, 3,
        // key.
        SqlParams params{pattern, pattern};
        QString sql = QStringLiteral("SELECT * FROM Project WHERE (ProjectName LIKE ? OR SearchCode LIKE ?)");
        if (!accountType.isEmpty()) {
            sql += QStringLiteral(" AND AccountType=?");
            params.emplace_back(accountType);
        }
        if (includeDisabled == 0)
            sql += QStringLiteral(" AND IsDisable=0");
        if (projectType > 0) {
            sql += QStringLiteral(" AND ProjectType=?");
            params.emplace_back(projectType);
        } else {
            // The journal filter applies only when no type is asked for. A positive projectType
            // stands alone, so a call with 5 reads an address-book group.
            sql += QStringLiteral(" AND ") + kItems;
        }
        sql += QStringLiteral(" ORDER BY %1, IsSystem DESC, ProjectName;")
                   .arg(BllTexts::ExactFirst(QStringLiteral("ProjectName")));
        // Belongs to the placeholder inside the ExactFirst text, which stands in the ORDER BY and
        // therefore comes last.
        params.emplace_back(Safe(key));
        return db.execQuery(sql, params);
    } catch (const CppSQLite3Exception& e) {
        LogMessage(e, errText);
    }
    return {};
}

// Has no handler, so a database exception reaches the caller. The ID of an address-book group
// gives a query without rows.
CppSQLite3Query CBaseBLL::GetProjectById(CppSQLite3DB& db, int projectId)
{
    return db.execQuery(QStringLiteral("SELECT * FROM Project WHERE ProjectID=? AND %1;").arg(kItems), {projectId});
}

// Compares the name without regard to the account type, so an income item blocks an expense item
// of the same name. A failed query also returns false, with the message in errText.
bool CBaseBLL::IsExist(CppSQLite3DB& db, int excludeId, QString name, QString& errText)
{
    try {
        return db.execScalar(QStringLiteral("SELECT count(*) FROM Project WHERE %1 AND ProjectName=? AND "
                                            "ProjectID<>?;")
                                 .arg(kItems),
                             {Safe(name), excludeId}) > 0;
    } catch (const CppSQLite3Exception& e) {
        LogMessage(e, errText);
    }
    return false;
}

CppSQLite3Query CBaseBLL::InsertProject(CppSQLite3DB& db, QString name, QString accountType, int& outcome,
                                        QString& errText)
{
    name = Safe(name);
    accountType = Safe(accountType);
    try {
        // A new item has no ID yet, so 0 is passed as the one to leave out.
        if (IsExist(db, 0, name, errText)) {
            errText = kNameTaken;
            // Starts as plainly taken and is raised to 2 only for a stopped item of the same
            // account type. A stopped item of the other kind stays at 1.
            outcome = 1;
            if (db.execScalar(QStringLiteral("SELECT count(*) FROM Project WHERE %1 AND ProjectName=? AND "
                                             "AccountType=? AND IsDisable=1;")
                                  .arg(kItems),
                              {name, accountType}) > 0) {
                errText = QStringLiteral("名称在收支项目中已经存在，但已经停用，是否立即启用？");
                outcome = 2;
            }
        } else {
            const QString now = BllTexts::NowLong();
            // Type 3 lies inside kItems, so the new item appears in the list returned below.
            db.execDML(QStringLiteral("INSERT INTO Project(ProjectName,ProjectType,AccountType,SearchCode,IsDisable,"
                                      "IsDelete,IsSystem,SyncState,UserID,UserName,CreateDate,LastUpdateDate) "
                                      "VALUES(?,'3',?,?,0,0,0,'0','0','',?,?);"),
                       {name, accountType, FirstPY(name), now, now});
        }
        // The list is returned for a refused name too, so a caller must look at outcome, not at
        // the query, to learn whether the item was added.
        return db.execQuery(QStringLiteral("SELECT * FROM Project WHERE %1 ORDER BY ProjectID;").arg(kItems));
    } catch (const CppSQLite3Exception& e) {
        LogMessage(e, errText);
    }
    return {};
}

int CBaseBLL::UpdateProject(CppSQLite3DB& db, int projectId, QString name, QString accountType, QString& errText)
{
    name = Safe(name);
    accountType = Safe(accountType);
    if (IsExist(db, projectId, name, errText)) {
        errText = kNameTaken;
        return 1;
    }
    try {
        // One journal row is enough to know the kind in use, because the update below sets the
        // same AccountType on every row of the item.
        CppSQLite3Query used =
            db.execQuery(QStringLiteral("SELECT AccountType FROM Account WHERE ProjectID=? LIMIT 1;"), {projectId});
        // A used item may be renamed but must keep its kind; an item without journal rows may
        // change both.
        if (!used.eof() && used.getStringField(0) != accountType) {
            errText = QStringLiteral("该收支项目已经使用，不能修改项目类别！");
            return 2;
        }
        // Ends the read before the transaction begins.
        used.finalize();
        // The item and its journal rows change together.
        ScopedTransaction unit(db);
        // Saving an item also starts it again if it was stopped, since IsDisable is set to 0.
        db.execDML(QStringLiteral("UPDATE Project SET ProjectName=?, SearchCode=?, AccountType=?, IsDisable=0 "
                                  "WHERE ProjectID=?;"),
                   {name, FirstPY(name), accountType, projectId});
        // Account holds its own copies of name and kind, so past entries show the new name as
        // well.
        db.execDML(QStringLiteral("UPDATE Account SET ProjectName=?, AccountType=? WHERE ProjectID=?;"),
                   {name, accountType, projectId});
        unit.commit();
        return 0;
    } catch (const CppSQLite3Exception& e) {
        LogMessage(e, errText);
    }
    return 1;
}

// Deletes without looking at Account; IsUsed tells whether journal rows refer to the item. An
// unknown ID also returns 0.
int CBaseBLL::DeleteProject(CppSQLite3DB& db, int projectId, QString& errText)
{
    try {
        db.execDML(QStringLiteral("DELETE FROM Project WHERE ProjectID=?;"), {projectId});
        return 0;
    } catch (const CppSQLite3Exception& e) {
        LogMessage(e, errText);
    }
    return 1;
}

int CBaseBLL::DisableProject(CppSQLite3DB& db, int projectId, bool disable, QString& errText)
{
    try {
        db.execDML(QStringLiteral("UPDATE Project SET IsDisable=? WHERE ProjectID=?;"), {disable ? 1 : 0, projectId});
        return 0;
    } catch (const CppSQLite3Exception& e) {
        LogMessage(e, errText);
    }
    return 1;
}

// Goes with outcome 2 of InsertProject, where the user is asked whether to start the stopped item
// again. The WHERE clause matches stopped rows only, so disable=false starts them and disable=true
// leaves them as they are.
int CBaseBLL::DisableProject(CppSQLite3DB& db, QString name, bool disable, QString& errText)
{
    try {
        db.execDML(QStringLiteral("UPDATE Project SET IsDisable=? WHERE ProjectName=? AND IsDisable=1 AND %1;")
                       .arg(kItems),
                   {disable ? 1 : 0, Safe(name)});
        return 0;
    } catch (const CppSQLite3Exception& e) {
        LogMessage(e, errText);
    }
    return 1;
}

// False also comes back when the query fails, so look at errText before taking the item as unused.
bool CBaseBLL::IsUsed(CppSQLite3DB& db, int projectId, QString& errText)
{
    try {
        return db.execScalar(QStringLiteral("SELECT count(*) FROM Account WHERE ProjectID=?;"), {projectId}) > 0;
    } catch (const CppSQLite3Exception& e) {
        LogMessage(e, errText);
    }
    return false;
}
