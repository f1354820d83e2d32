// Operator rights: the catalogue Resource (a two-level tree of four-digit
// codes) and the grants of UserResource, keyed by the operator's ID text.
#include "BllFailure.h"
#include "CSuperLog.h"
#include "CSysBLL.h"
#include "ScopedTransaction.h"

namespace {

// Lists the rights an operator may have, changes the grants, and answers whether an action is
// allowed. The lists join the catalogue with the operator's rows and mark each granted entry,
// which suits a tree of check boxes. Changes run in a unit that is committed at the end, or as a
// single delete; they log a failure and return -1. The check in HasPrivilege looks at the
// administrator mark first, then finds the code by name, then looks for the grant, and anything
// unclear on the way means no.
void Log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

// The statement that failed, with its values, for the log (rights carry no
// secrets).
QString WithValues(const QString& sql, const QStringList& values)
{
    // The values are listed in the order of the placeholders, so a log line can be matched to its
    // statement by position.
    return sql + QStringLiteral(" [") + values.join(QLatin1Char(',')) + QLatin1Char(']');
}

// The wrapper's exception has its own message as a QString; any other exception offers only
// what(), which is read in the local 8-bit encoding.
QString ErrorOf(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const CppSQLite3Exception*>(&e))
        return db->errorMessage();
    return QString::fromLocal8Bit(e.what());
}

}  // namespace

// Returns every catalogue entry, granted or not: with 12 entries and 3 grants there are 12 rows, 3
// of them with IsOK 1. DISTINCT keeps a doubled grant from doubling its entry. IsOK reflects
// stored rows only, so an administrator without rows shows 0 here although HasPrivilege answers 1.
CppSQLite3Query CSysBLL::GetUserResc(CppSQLite3DB& db, const QString& user)
{
    return db.execQuery(
        QStringLiteral("SELECT A.ID AS ID, A.ResCode AS ResCode, A.ResName AS ResName, A.ParentResCode AS ParentResCode,"
                       " A.Level AS Level, A.OrderID AS OrderID, A.Remark AS Remark,"
                       " CASE WHEN ifnull(B.ResCode,'') <> '' THEN 1 ELSE 0 END AS IsOK"
                       " FROM Resource A LEFT JOIN (SELECT DISTINCT ResCode FROM UserResource WHERE UserName=?) B"
                       " ON A.ResCode = B.ResCode ORDER BY A.ResCode, A.Level, A.OrderID"),
        {user});
}

// Gives the bare grants, without names or tree positions; an operator without grants gets an empty
// result.
CppSQLite3Query CSysBLL::GetUserPriv(CppSQLite3DB& db, const QString& user)
{
    return db.execQuery(QStringLiteral("SELECT * FROM UserResource WHERE UserName=?"), {user});
}

// Lists one level of the tree, the direct children of parentId, with the same IsOK mark as
// GetUserResc.
CppSQLite3Query CSysBLL::GetUserRescByPID(CppSQLite3DB& db, const QString& user, int parentId)
{
    // An ID of 0 or below gives an empty code, and the condition then selects the top level, where
    // a NULL parent is treated like an empty one.
    const QString parentCode = GetResCodeByID(db, parentId);
    return db.execQuery(
        QStringLiteral("SELECT A.ID AS ID, A.ResCode AS ResCode, A.ResName AS ResName, A.ParentResCode AS ParentResCode,"
                       " A.Level AS Level, A.OrderID AS OrderID, A.IsLeaf AS IsLeaf, A.Remark AS Remark,"
                       " CASE WHEN ifnull(B.ResCode,'') <> '' THEN 1 ELSE 0 END AS IsOK"
                       " FROM Resource A LEFT JOIN (SELECT DISTINCT ResCode FROM UserResource WHERE UserName=?) B"
                       " ON A.ResCode = B.ResCode WHERE ifnull(A.ParentResCode,'') = ? ORDER BY A.OrderID"),
        {user, parentCode});
}

// A grant of 0 only withdraws the right; any other value withdraws and then grants it. Because of
// the delete, granting twice still leaves one row.
int CSysBLL::SetUserResc(CppSQLite3DB& db, const QString& user, const QString& code, int grant)
{
    // Declared outside the try block so that the handler can log the statement that was running
    // when the error came.
    QString sql;
    try {
        // Withdraw and grant together, so a failed grant never loses the right.
        ScopedTransaction unit(db);
        sql = QStringLiteral("DELETE FROM UserResource WHERE UserName=? AND ResCode=? ");
        db.execDML(sql, {user, code});
        if (grant != 0) {
            sql = QStringLiteral(" INSERT INTO UserResource (UserName,ResCode)VALUES(?,?);");
            db.execDML(sql, {user, code});
        }
        unit.commit();
        return 1;
    } catch (const std::exception& e) {
        Log(QStringLiteral("SetUserRes error"));
        Log(WithValues(sql, {user, code}) + QStringLiteral("\r\n") + ErrorOf(e));
        return -1;
    }
}

// Returns 1 even when the operator had no rows. It opens no transaction of its own and takes part
// in the caller's, as in SetUserAllResc.
int CSysBLL::DelUserAllResc(CppSQLite3DB& db, const QString& user)
{
    try {
        db.execDML(QStringLiteral("DELETE FROM UserResource WHERE UserName=? "), {user});
        return 1;
    } catch (...) {
        Log(QStringLiteral("DelUserAllResc() error"));
        return -1;
    }
}

int CSysBLL::SetUserAllResc(CppSQLite3DB& db, const QString& user)
{
    try {
        // A savepoint: alone it is the whole unit, inside the page's
        // transaction it nests, and a failure never leaves half the rights.
        ScopedTransaction unit(db);
        // DelUserAllResc catches its own errors, so the result has to be tested. Returning here
        // skips the commit.
        if (DelUserAllResc(db, user) < 0)
            return -1;
        // All codes are read into memory first, so the query on the catalogue is finished before
        // the inserts begin.
        QStringList codes;
        for (CppSQLite3Query q = db.execQuery(QStringLiteral("SELECT ResCode FROM Resource")); !q.eof(); q.nextRow())
            codes.append(q.fieldValue(0));
        // Compiled once and run for each code with fresh values, which saves parsing the same
        // statement for every entry.
        CppSQLite3Statement insert = db.compileStatement(QStringLiteral("INSERT INTO UserResource (UserName, ResCode) VALUES(?, ?)"));
        for (const QString& code : codes) {
            insert.bind(1, user);
            insert.bind(2, code);
            insert.execDML();
        }
        // Ends the statement before the unit it belongs to is committed.
        insert.finalize();
        unit.commit();
        return 1;
    } catch (...) {
        Log(QStringLiteral("SetUserAllResc error"));
        return -1;
    }
}

// Counts the top-level entries only, those with a NULL or empty parent; -1 means that the query
// failed.
int CSysBLL::GetRescTreeNum(CppSQLite3DB& db)
{
    try {
        return db.execScalar(QStringLiteral("select count(*) from Resource where ifnull(ParentResCode,'') = ''"));
    } catch (...) {
        return -1;
    }
}

// Both the ID and the name must match, so an ID paired with an outdated name finds nothing.
QString CSysBLL::GetResCode(CppSQLite3DB& db, const QString& name, int id)
{
    try {
        return db.execScalarStr(QStringLiteral("select ResCode from Resource where ID = ? and ResName = ?"), {id, name});
    } catch (...) {
        return {};
    }
}

// IDs of 0 or below are answered without a query; GetUserRescByPID relies on this to ask for the
// top level.
QString CSysBLL::GetResCodeByID(CppSQLite3DB& db, int id)
{
    if (id <= 0)
        return {};
    try {
        return db.execScalarStr(QStringLiteral("select ResCode from Resource where ID = ? "), {id});
    } catch (...) {
        return {};
    }
}

// Returns 1 for allowed and 0 for refused; unlike the changing methods it has no -1, so the result
// can be used directly as a condition.
int CSysBLL::HasPrivilege(CppSQLite3DB& db, const QString& user, const QString& name, const QString& parentName)
{
    try {
        // Administrators hold every right without rows.
        if (db.execScalar(QStringLiteral("select count(*) from [User] where ID = ? and IsAdmin = 1"), {user}) > 0)
            return 1;
        // Without a parent name only a top-level entry matches; with one, only an entry directly
        // below that parent. An action name used under two parents is thus told apart, but a
        // nested entry asked for without its parent is not found.
        const QString code =
            parentName.isEmpty()
                ? db.execScalarStr(
                      QStringLiteral("select ResCode from Resource where ResName = ? and ifnull(ParentResCode,'') = ''"),
                      {name})
                : db.execScalarStr(QStringLiteral("select ResCode from Resource where ResName = ? "
                                                  "\t\tand ParentResCode = (select ResCode from Resource where ResName = ?);"),
                                   {name, parentName});
        if (code.isEmpty()) {
            // A name the catalogue lacks is a caller's mistake or a damaged
            // catalogue; granting it would open the action to everyone.
            Log(QStringLiteral("HasPrivilege(): 未定义的权限[%1/%2]，已拒绝操作员[%3]").arg(parentName, name, user));
            return 0;
        }
        // Any number of matching rows above zero becomes 1, so a doubled grant does not change the
        // answer.
        return db.execScalar(QStringLiteral("select count(*) from UserResource where UserName = ? \t\t\tand ResCode = ?;"),
                             {user, code}) > 0
                   ? 1
                   : 0;
    } catch (...) {
        Log(QStringLiteral("HasPrivilege()执行语句异常！"));
        // A failed query refuses the action, so a database error never grants a right.
        return 0;
    }
}
