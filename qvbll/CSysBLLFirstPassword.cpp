// The first password of an operator who has none, set by the operator's ID.
#include "BllFailure.h"
#include "CSysBLL.h"
#include "PasswordHash.h"

int CSysBLL::SetFirstPasswordByID(CppSQLite3DB& db, int id, QString password)
{
    // Hashed as typed, as every password is.
    password = password.trimmed();
    if (password.isEmpty())
        return 0;
    try {
        // The check and the write are one statement, so the password of an
        // operator who has one is never replaced here, whoever asks.
        return db.execDML(QStringLiteral("update [User] set Password=?,IsRemPwd=0 where ID=? and IsDisable=0 and "
                                         "(Password is null or Password='')"),
                          {PasswordHash::Make(password), id}) > 0
                   ? 1
                   : 0;
    } catch (const CppSQLite3Exception& e) {
        BllFailure::Standard(QStringLiteral("SetFirstPasswordByID"), e, {});
        return -1;
    }
}
