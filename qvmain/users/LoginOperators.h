#pragma once
#include <CppSQLite3DB.h>

#include <QString>
#include <QStringList>
#include <vector>

// One enabled operator as the login dialog lists it.
struct LoginOperator {
    int id = 0;
    QString name;
    // The remember token of the operator (never a password), empty unless
    // the operator chose to be remembered and has a password.
    QString token;
    int remember = 0;  // IsRemPwd as stored
};

// The enabled operators in ID order, with their remember tokens. A name that
// holds ';' is listed too: the list entry is read from its end, where the
// token and the flag (which never hold ';') stand.
namespace LoginOperators {

[[nodiscard]] std::vector<LoginOperator> Load(CppSQLite3DB& db);

// One entry "UserName;token;IsRemPwd"; false when it has fewer than three
// fields or its flag is no number.
bool ParseEntry(const QString& entry, LoginOperator& out);

}  // namespace LoginOperators
