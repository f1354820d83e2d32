// The web-service account of OnlineUser. The table keeps the account; its
// password goes to the installed secret store (the desktop keyring), and
// where none answers it is not remembered.
#include "CSysBLL.h"

#include "BllFailure.h"
#include "CSuperLog.h"
#include "ISecretStore.h"

namespace {

// Stores the web-service account in OnlineUser and its password in the secret store, under a key
// made from the user name. SaveOnlineUser writes the row first and then the secret;
// GetOnlineUserPassword reads the name from the row to find the secret again. Since the name is
// part of the key, a changed name means a new secret and the removal of the old one.
const QString kStoredAccountSql = QStringLiteral("select * from OnlineUser where IsDisable=0 limit 1 ");

// The secret store's key of an account's password.
QString PasswordKey(const QString& userName) { return QStringLiteral("OnlineUser/") + userName; }

// Without a store this does nothing, and the caller is not told.
void RememberPassword(const QString& userName, const QString& password)
{
    ISecretStore* store = SecretStore::Current();
    if (!store)
        return;
    // An empty password or a failed write removes the entry, so an outdated password is not handed
    // out later as the current one.
    if (password.isEmpty() || !store->WriteSecret(PasswordKey(userName), password))
        store->DeleteSecret(PasswordKey(userName));
}

}  // namespace

// Returns the rows changed, or -1 with errText set. The secret store is touched only after the
// table write went through, so a failed statement leaves the old password in place.
int CSysBLL::SaveOnlineUser(CppSQLite3DB& db, const QString& userName, const QString& password,
                            const QString& email, const QString& userNumber, QString& errText)
{
    try {
        const QString now = GetTimeNowLong();
        QString oldName;
        int changed = 0;
        if (db.execScalar(QStringLiteral("select count(1) from OnlineUser where IsDisable=0")) < 1) {
            changed = db.execDML(QStringLiteral("insert into OnlineUser(UserName,Password,Email,UserNumber,"
                                                "CreateDate,LastUpdateDate) values(?,'',?,?,?,?)"),
                                 {userName, email, userNumber, now, now});
        } else {
            // The scalar is the first column of the row, so this relies on UserName standing first
            // in OnlineUser. It must be read before the update replaces the name.
            oldName = db.execScalarStr(kStoredAccountSql);
            changed = db.execDML(QStringLiteral("update OnlineUser set Password='',Email=?,UserNumber=?,"
                                                "LastUpdateDate=?, \t\t\tUserName=?; "),
                                 {email, userNumber, now, userName});
        }
        if (ISecretStore* store = SecretStore::Current(); store && !oldName.isEmpty() && oldName != userName)
            store->DeleteSecret(PasswordKey(oldName));
        RememberPassword(userName, password);
        return changed;
    } catch (const CppSQLite3Exception& e) {
        errText = e.errorMessage();
        return -1;
    }
}

// Lets a CppSQLite3Exception through to the caller, unlike the other methods here.
CppSQLite3Query CSysBLL::GetOnlineUser(CppSQLite3DB& db) { return db.execQuery(kStoredAccountSql); }

QString CSysBLL::GetOnlineUserPassword(CppSQLite3DB& db)
{
    try {
        QString name;
        QString clear;
        {
            // The inner block closes this query before the update below writes to the same table.
            const CppSQLite3Query q = db.execQuery(kStoredAccountSql);
            if (q.eof())
                return {};
            name = q.fieldValue(QStringLiteral("UserName"));
            clear = q.fieldValue(QStringLiteral("Password"));
        }
        if (!clear.isEmpty()) {
            // An older database kept it in the clear: move it out once.
            RememberPassword(name, clear);
            // Cleared even when no store took the password; in that case this call is the last one
            // to return it.
            db.execDML(QStringLiteral("update OnlineUser set Password='' where UserName=?"), {name});
            return clear;
        }
        ISecretStore* store = SecretStore::Current();
        if (!store)
            return {};
        return store->ReadSecret(PasswordKey(name)).value_or(QString());
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("GetOnlineUserPassword"), e);
        return {};
    }
}

// Gives 1 when an enabled account has a non-empty name; a NULL name does not count, and a failed
// query gives 0 as well.
int CSysBLL::isRegister(CppSQLite3DB& db)
{
    try {
        return db.execScalar(
                   QStringLiteral("select count(1) from OnlineUser where IsDisable=0 AND UserName <> '' ")) > 0
                   ? 1
                   : 0;
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(e.errorMessage(), LOG_LEVEL_INFO, true);
        return 0;
    }
}
