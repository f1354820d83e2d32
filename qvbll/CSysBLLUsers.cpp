// Operators of table User: the login list, the login check, passwords,
// status text and picture, upkeep of operators, the shop's safety contacts
// and the password reminder.
#include "BllFailure.h"
#include "BllTexts.h"
#include "CSuperLog.h"
#include "CSysBLL.h"
#include "PasswordHash.h"
#include "ProgramFolder.h"
#include "ScopedTransaction.h"

#include <QDate>

namespace {

// Shown by GetUserEmotion in place of an empty status. SaveUserEmotion compares with the same
// constant, so the prompt is not stored as if the operator had written it.
const QString kEmotionPrompt = QStringLiteral("点击设置心情");

// Token is kept apart from Password because ValidateLogin may hash the typed text anew after a
// match. After a token match that text is the token, and hashing it would overwrite the real
// password.
enum class PasswordMatch { None, Password, Token };

// What the login accepts against one stored value. An empty value means "no
// password". A hash is checked against the password as typed; a hash of the
// previous release was made of its safe form, and a value that is not a
// hash is an older database's password in the clear (its safe form): only
// for those two does the safe form count, once, until the login replaces
// them by a hash of the typed text.
PasswordMatch MatchPassword(const QString& typed, const QString& stored, bool remembered, bool tokenAllowed)
{
    // Settled before the other checks, so an operator without a password gets in only with an
    // empty entry and not with arbitrary text.
    if (stored.isEmpty())
        return typed.isEmpty() ? PasswordMatch::Password : PasswordMatch::None;
    // A token counts only if the caller allows it and the row is marked as remembered. If it does
    // not match, the text still goes through the password checks below.
    if (tokenAllowed && remembered && PasswordHash::IsRememberToken(typed) &&
        PasswordHash::MatchesRememberToken(typed, stored, PasswordHash::InstallationSecret()))
        return PasswordMatch::Token;
    if (PasswordHash::IsHash(stored)) {
        if (PasswordHash::Verify(typed, stored))
            return PasswordMatch::Password;
        return PasswordHash::IsOfNormalisedForm(stored) && PasswordHash::Verify(BllTexts::Safe(typed), stored)
                   ? PasswordMatch::Password
                   : PasswordMatch::None;
    }
    return BllTexts::Safe(typed) == stored ? PasswordMatch::Password : PasswordMatch::None;
}

// The password as the operator typed it (the ends trimmed, as every edit of
// the program trims them) and the value to store for it.
QString TypedPassword(const QString& text) { return text.trimmed(); }
// An empty password stays empty instead of being hashed: MatchPassword, IsPwdEmpty and
// IsUserChgPwd all read an empty value as "no password".
QString StoredPassword(const QString& typed)
{
    return typed.isEmpty() ? QString() : PasswordHash::Make(typed);
}

QString Today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

// Any nonzero value of all includes the disabled operators. A database error is reported through
// BllFailure and an empty query object is returned.
CppSQLite3Query CSysBLL::GetLocalUsers(CppSQLite3DB& db, int all)
{
    try {
        return db.execQuery(all != 0 ? QStringLiteral("Select * from [User] ORDER BY ID")
                                     : QStringLiteral("Select * from [User] Where IsDisable=0 ORDER BY ID"));
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Message(e);
        return {};
    }
}

// Builds one entry per enabled operator in the form name;token;flag, for example "Anna;;0" for one
// who is not remembered. The middle part is a token that MatchPassword accepts in place of the
// password, not the stored value itself.
void CSysBLL::GetLocalUsers(CppSQLite3DB& db, QStringList& list)
{
    list.clear();
    for (CppSQLite3Query q = GetLocalUsers(db, 0); !q.eof(); q.nextRow()) {
        const int remembered = q.getIntField(QStringLiteral("IsRemPwd"));
        const QString stored = q.fieldValue(QStringLiteral("Password"));
        // Without a keyring there is no token: the box is left to type in.
        const QString token =
            remembered == 1 ? PasswordHash::RememberToken(stored, PasswordHash::InstallationSecret()) : QString();
        list.append(q.fieldValue(QStringLiteral("UserName")) + QLatin1Char(';') + token + QLatin1Char(';') +
                    QString::number(remembered));
    }
}

// True as soon as one enabled operator has a password. A failed query also gives false, which the
// caller cannot tell from "none has one".
bool CSysBLL::IsUserChgPwd(CppSQLite3DB& db)
{
    try {
        return db.execScalar(QStringLiteral("Select count(1) from [User] Where Password <> '' and IsDisable=0")) > 0;
    } catch (const CppSQLite3Exception&) {
        return false;
    }
}

// Only enabled operators count, and an unknown name or a failed query gives false, so doubt never
// grants administrator rights.
bool CSysBLL::IsAdminUser(CppSQLite3DB& db, const QString& name)
{
    try {
        CppSQLite3Query q =
            db.execQuery(QStringLiteral("Select * from [User] Where IsDisable=0 and UserName=? "), {name});
        return !q.eof() && q.getIntField(QStringLiteral("IsAdmin")) == 1;
    } catch (const CppSQLite3Exception&) {
        return false;
    }
}

// Takes the enabled operator with the lowest ID. If there is none, or the query fails, the outputs
// keep what the caller put in them, so they must be initialised before the call. The call also
// clears the first-use mark, so firstUse reports it before it is gone.
void CSysBLL::GetDefaultUserInfo(CppSQLite3DB& db, QString& name, QString& id, bool& isAdmin, bool& firstUse)
{
    try {
        CppSQLite3Query q =
            db.execQuery(QStringLiteral("Select * from [User] Where IsDisable=0 order by [ID] limit 1 "));
        if (q.eof())
            return;
        name = q.fieldValue(QStringLiteral("UserName"));
        id = q.fieldValue(QStringLiteral("ID"));
        isAdmin = q.getIntField(QStringLiteral("IsAdmin")) == 1;
        firstUse = q.getIntField(QStringLiteral("IsFirstUse")) == 1;
        // The read is closed before the same table is updated; the values needed were copied
        // above.
        q.finalize();
        db.execDML(QStringLiteral("update [User] set IsFirstUse=0 Where UserName = ?"), {name});
    } catch (const CppSQLite3Exception&) {
    }
}

// Checks the name and password and, on success, records the login: remember goes into IsRemPwd,
// the first-use mark is cleared and an outdated password value is replaced. The three outputs are
// set only when the result is true.
bool CSysBLL::ValidateLogin(CppSQLite3DB& db, QString name, QString password, int& id, bool& isAdmin, bool& firstUse,
                            int remember)
{
    GetSafeString(name);
    // Only the ends are trimmed here. The safe form used for the name must not be applied to the
    // password, because MatchPassword needs the text as typed and derives the safe form itself
    // where that counts.
    password = TypedPassword(password);
    if (name.isEmpty())
        return false;
    try {
        CppSQLite3Query q = db.execQuery(
            QStringLiteral("Select * from [User] Where UserName = ? and IsDisable=0 ORDER BY ID"), {name});
        // Several enabled rows may carry the same name. They are tried in order of ID and the
        // first whose password fits decides which operator is logged in.
        for (; !q.eof(); q.nextRow()) {
            const QString stored = q.fieldValue(QStringLiteral("Password"));
            const bool remembered = q.getIntField(QStringLiteral("IsRemPwd")) == 1;
            const PasswordMatch match = MatchPassword(password, stored, remembered, true);
            if (match == PasswordMatch::None)
                continue;
            // All fields are read before finalize below, since the row is no longer available
            // after it.
            const int rowId = q.getIntField(QStringLiteral("ID"));
            bool admin = false;
            bool first = false;
            // A flag that cannot be read does not stop the login; the operator then comes in
            // without administrator rights.
            try {
                admin = q.getIntField(QStringLiteral("IsAdmin")) == 1;
                first = q.getIntField(QStringLiteral("IsFirstUse")) == 1;
            } catch (const CppSQLite3Exception&) {
                CSuperLog::WriteLog(QStringLiteral("ValidateLogin(): 异常. "), LOG_LEVEL_INFO, true);
                admin = false;
            }
            q.finalize();
            // A clear password, a hash of the safe form or one of a lower
            // work factor: this login with the typed password replaces it by
            // a current hash of what was typed.
            const bool replace = match == PasswordMatch::Password && !stored.isEmpty() &&
                                 (!PasswordHash::IsHash(stored) || PasswordHash::NeedsRehash(stored));
            // The update goes by ID and not by name, so another operator of the same name keeps
            // his own password and marks.
            if (replace)
                db.execDML(QStringLiteral("update [User] set IsRemPwd=?,IsFirstUse=0,Password=? Where ID = ?"),
                           {remember, PasswordHash::Make(password), rowId});
            else
                db.execDML(QStringLiteral("update [User] set IsRemPwd=?,IsFirstUse=0 Where ID = ?"), {remember, rowId});
            // Set after the update has run: if it throws, the login fails and the caller's
            // variables are unchanged.
            id = rowId;
            isAdmin = admin;
            firstUse = first;
            return true;
        }
        return false;
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Message(e);
        return false;
    }
}

// A check without side effects: no token is accepted, no hash is renewed and no mark is changed.
// Exactly one enabled row must fit, so two operators sharing both name and password are turned
// away here, although ValidateLogin would take the first of them.
bool CSysBLL::ValidateLogin2(CppSQLite3DB& db, QString name, QString password)
{
    GetSafeString(name);
    password = TypedPassword(password);
    if (name.isEmpty())
        return false;
    try {
        int matches = 0;
        CppSQLite3Query q = db.execQuery(
            QStringLiteral("Select Password from [User] Where UserName = ? and IsDisable=0"), {name});
        for (; !q.eof(); q.nextRow())
            if (MatchPassword(password, q.fieldValue(0), false, false) != PasswordMatch::None)
                ++matches;
        return matches == 1;
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Message(e);
        return false;
    }
}

// True means the statement ran without an error, not that a row was changed; an unknown old name
// gives true as well. Disabled operators are renamed too, as the condition is the name alone.
bool CSysBLL::ChangeUsername(CppSQLite3DB& db, QString oldName, QString newName)
{
    GetSafeString(oldName);
    GetSafeString(newName);
    if (oldName.isEmpty() || newName.isEmpty())
        return false;
    try {
        db.execDML(QStringLiteral("Update [User] Set UserName=? Where UserName = ? "), {newName, oldName});
        return true;
    } catch (const CppSQLite3Exception&) {
        return false;
    }
}

// An empty password is allowed and removes the protection, as StoredPassword leaves it empty. As
// in ChangeUsername, true does not prove that the name exists.
bool CSysBLL::ChangePassword(CppSQLite3DB& db, QString name, QString password)
{
    GetSafeString(name);
    password = TypedPassword(password);
    if (name.isEmpty())
        return false;
    try {
        // A new password ends a remembered login: the next one asks for it.
        db.execDML(QStringLiteral("Update [User] Set Password=?,IsRemPwd=0 Where UserName = ? "),
                   {StoredPassword(password), name});
        return true;
    } catch (const CppSQLite3Exception&) {
        return false;
    }
}

// An unknown name also gives true. Database errors are not caught here and reach the caller.
bool CSysBLL::IsPwdEmpty(CppSQLite3DB& db, const QString& name)
{
    CppSQLite3Query q = db.execQuery(QStringLiteral("Select * from [User] Where UserName = ? "), {name});
    return q.eof() || q.fieldValue(QStringLiteral("Password")).isEmpty();
}

// An empty result means the name is unknown; a known operator without a status gets the prompt
// instead.
QString CSysBLL::GetUserEmotion(CppSQLite3DB& db, const QString& name)
{
    CppSQLite3Query q = db.execQuery(QStringLiteral("Select Emotion from [User] Where UserName = ? "), {name});
    if (q.eof())
        return {};
    const QString text = q.fieldValue(0);
    return text.isEmpty() ? kEmotionPrompt : text;
}

int CSysBLL::SaveUserEmotion(CppSQLite3DB& db, const QString& name, const QString& text)
{
    if (text == kEmotionPrompt)
        return 0;
    return db.execDML(QStringLiteral("Update [User] Set Emotion=? Where UserName = ? "), {text, name});
}

// Rebuilds a full path from the stored one. Everything before "skin" is dropped, so
// "C:\app\skin\a.png" becomes "skin/a.png" behind the current program folder, and a picture stored
// with the path of another folder is still looked up in this one.
QString CSysBLL::GetHeadPic(CppSQLite3DB& db, const QString& name)
{
    CppSQLite3Query q = db.execQuery(QStringLiteral("Select HeadPic from [User] Where UserName = ? "), {name});
    if (q.eof())
        return {};
    QString stored = q.fieldValue(0);
    const qsizetype skin = stored.indexOf(QLatin1String("skin"));
    // Position 0 needs no cut, and -1 means there is no "skin" in the path, which is then kept
    // whole.
    if (skin > 0)
        stored = stored.mid(skin);
    // Databases written on Windows keep backslashes.
    stored.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return ProgramFolder::path() + stored;
}

// The counterpart of GetHeadPic: with the program folder "/opt/app/", the path
// "/opt/app/skin/a.png" is stored as "skin/a.png". A path outside that folder is stored in full,
// and an empty one leaves the present picture unchanged.
int CSysBLL::SaveHeadPic(CppSQLite3DB& db, const QString& name, const QString& fullPath)
{
    if (fullPath.isEmpty())
        return 0;
    QString relative = fullPath;
    const QString folder = ProgramFolder::path();
    if (!folder.isEmpty() && relative.startsWith(folder))
        relative = relative.mid(folder.size());
    return db.execDML(QStringLiteral("Update [User] Set HeadPic=? Where UserName = ? "), {relative, name});
}

// Returns -2 if the name is taken, -1 on a failure and otherwise the result of the INSERT. The
// name counts as taken even if its operator is disabled, because the check looks at every row.
int CSysBLL::AddUser(CppSQLite3DB& db, const QString& name, const QString& password, const QString& sex,
                     const QString& tel, const QString& email)
{
    try {
        if (db.execScalar(QStringLiteral("select count(*) from User where UserName =?"), {name}) > 0)
            return -2;
        return db.execDML(QStringLiteral("insert into [User](UserName,Password,Sex,Birthday,Tel,Email,Emotion,"
                                         "HeadPic,CreateDate) values(?,?,?,'',?,?,'','',?)"),
                          {name, StoredPassword(TypedPassword(password)), sex, tel, email, Today()});
    } catch (...) {
        return -1;
    }
}

// An ID without a row is not an error and gives 0; -1 is kept for failures.
int CSysBLL::DeleteUserByID(CppSQLite3DB& db, int id)
{
    try {
        return db.execDML(QStringLiteral("delete from User where ID = ?;"), {id});
    } catch (...) {
        return -1;
    }
}

int CSysBLL::UpdateUserByID(CppSQLite3DB& db, const QString& name, int id)
{
    try {
        // The operator's own row is left out of the check, so saving an unchanged name does not
        // count as a clash.
        if (db.execScalar(QStringLiteral("select count(*) from User where UserName =? and ID <> ?"), {name, id}) > 0)
            return -2;
        return db.execDML(QStringLiteral("update User set UserName = ? where ID = ?;"), {name, id});
    } catch (...) {
        return -1;
    }
}

// The value is written as given. The lists and logins ask for IsDisable=0 while GetUserPsw asks
// for a value other than 1, so only 1 stops an operator in both; a 2 would block the login but
// still get him a temporary password.
int CSysBLL::DisableUserByID(CppSQLite3DB& db, int id, int stopped)
{
    try {
        return db.execDML(QStringLiteral("update User set IsDisable = ? where ID = ?;"), {stopped, id});
    } catch (...) {
        return -1;
    }
}

// An unknown ID and a failed query both give an empty name.
QString CSysBLL::GetUserNameByID(CppSQLite3DB& db, int id)
{
    try {
        CppSQLite3Query q = db.execQuery(QStringLiteral("select * from User where ID = ?; "), {id});
        return q.eof() ? QString() : q.fieldValue(QStringLiteral("UserName"));
    } catch (...) {
        return {};
    }
}

QString CSysBLL::GetSafeEmail(CppSQLite3DB& db)
{
    try {
        return db.execScalarStr(QStringLiteral("select SafeEmail from SystemInfo "));
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("GetSafeEmail"), e, QStringLiteral(" Error:%s"));
        return {};
    }
}

// The number is kept in column Field3 of SystemInfo; every method here that deals with it must use
// that column.
QString CSysBLL::GetSafeQQ(CppSQLite3DB& db)
{
    try {
        return db.execScalarStr(QStringLiteral("select Field3 from SystemInfo "));
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("GetSafeQQ"), e, QStringLiteral(" Error:%s"));
        return {};
    }
}

// The text is stored in the form GetSafeString gives it, the same form ValidateSafeEmail brings
// its input to before comparing. The result is -1 on a failure.
int CSysBLL::UpdateSafeEmail(CppSQLite3DB& db, QString email)
{
    GetSafeString(email);
    try {
        return db.execDML(QStringLiteral("update SystemInfo set SafeEmail = ? "), {email});
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("UpdateSafeEmail"), e, QStringLiteral(" Error:%s"));
        return -1;
    }
}

int CSysBLL::UpdateSafeQQ(CppSQLite3DB& db, QString number)
{
    GetSafeString(number);
    try {
        return db.execDML(QStringLiteral("update SystemInfo set Field3 = ? "), {number});
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("UpdateSafeQQ"), e, QStringLiteral(" Error:%s"));
        return -1;
    }
}

// One contact of the two is enough. A failed query gives 0, the same as having none.
int CSysBLL::IsHaveSafeEmailQQ(CppSQLite3DB& db)
{
    try {
        CppSQLite3Query q = db.execQuery(QStringLiteral("select SafeEmail, Field3 from SystemInfo "));
        return (!q.eof() && (!q.fieldValue(0).isEmpty() || !q.fieldValue(1).isEmpty())) ? 1 : 0;
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("IsHaveSafeEmailQQ"), e, QStringLiteral(" Error:%s"));
        return 0;
    }
}

int CSysBLL::ValidateSafeEmail(CppSQLite3DB& db, QString text)
{
    GetSafeString(text);
    // A contact that was not set is empty, so an empty entry would match it; it is refused before
    // the comparison.
    if (text.isEmpty())
        return 0;
    try {
        CppSQLite3Query q = db.execQuery(QStringLiteral("select SafeEmail, Field3 from SystemInfo "));
        // The entry may be either of the two contacts, and it must match exactly, including upper
        // and lower case.
        return (!q.eof() && (text == q.fieldValue(0) || text == q.fieldValue(1))) ? 1 : 0;
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("ValidateSafeEmail"), e, QStringLiteral(" Error:%s"));
        return 0;
    }
}

// Returns one line per operator, but it also changes data: every call gives those who have a
// password a new one, and the previous passwords stop working. The returned text is the only place
// where the new ones can be read, as the table receives just their hashes.
QString CSysBLL::GetUserPsw(CppSQLite3DB& db)
{
    struct Operator {
        int id;
        QString name;
        bool hasPassword;
    };
    try {
        // The operators are collected first, so that no read of the table is open while its rows
        // are updated.
        std::vector<Operator> operators;
        {
            CppSQLite3Query q =
                db.execQuery(QStringLiteral("select * from User where IsDisable != 1 AND IsDelete != 1 "));
            for (; !q.eof(); q.nextRow())
                operators.push_back({q.getIntField(QStringLiteral("ID")), q.fieldValue(QStringLiteral("UserName")),
                                     !q.fieldValue(QStringLiteral("Password")).isEmpty()});
        }
        // Stored passwords cannot be read back: every operator who has one
        // gets a fresh temporary password, all or none of them.
        ScopedTransaction unit(db);
        QString text;
        for (const Operator& op : operators) {
            // Stays empty for an operator without a password, whose line then shows just a pair of
            // quotation marks.
            QString shown;
            if (op.hasPassword) {
                shown = PasswordHash::RandomPassword();
                db.execDML(QStringLiteral("update User set Password = ?, IsRemPwd = 0 where ID = ?"),
                           {PasswordHash::Make(shown), op.id});
            }
            text += op.name + QStringLiteral(" 的密码是：\"") + shown + QStringLiteral("\"\r\n");
        }
        // The text is returned only after the commit, so it never names passwords that were not
        // stored. An exception before this point gives an empty text.
        unit.commit();
        return text;
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Short(QStringLiteral("GetUserPsw"), e, QStringLiteral(" Error:%s"));
        return {};
    }
}
