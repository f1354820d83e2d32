/*
 * Joins two listings of the same users by position: the query gives ID and name, the packed
 * entries give token and flag.
 */
#include "LoginOperators.h"

#include <CSysBLL.h>

namespace LoginOperators {

bool ParseEntry(const QString& entry, LoginOperator& out)
{
    // Example: "a;b;tok;1" has its last ';' at 7 and the one before at 3, giving name "a;b", token
    // "tok", flag 1. Refusing 0 as well keeps the next search from starting at -1, which Qt takes
    // as the last character.
    const qsizetype flagAt = entry.lastIndexOf(QLatin1Char(';'));
    if (flagAt <= 0)
        return false;
    const qsizetype tokenAt = entry.lastIndexOf(QLatin1Char(';'), flagAt - 1);
    if (tokenAt < 0)
        return false;
    bool ok = false;
    const int flag = entry.mid(flagAt + 1).toInt(&ok);
    if (!ok)
        return false;
    out.name = entry.left(tokenAt);
    out.token = entry.mid(tokenAt + 1, flagAt - tokenAt - 1);
    out.remember = flag;
    return true;
}

std::vector<LoginOperator> Load(CppSQLite3DB& db)
{
    CSysBLL bll;
    QStringList entries;
    bll.GetLocalUsers(db, entries);
    std::vector<LoginOperator> list;
    int i = 0;
    // Both forms list the same rows in the same order; the name check keeps
    // a token from ever being paired with another operator.
    for (CppSQLite3Query q = bll.GetLocalUsers(db, 0); !q.eof(); q.nextRow(), ++i) {
        LoginOperator op;
        op.id = q.getIntField(QStringLiteral("ID"));
        op.name = q.fieldValue(QStringLiteral("UserName"));
        LoginOperator parsed;
        // On a mismatch the operator is still listed, with an empty token and remember 0.
        if (i < entries.size() && ParseEntry(entries.at(i), parsed) && parsed.name == op.name) {
            op.token = parsed.token;
            op.remember = parsed.remember;
        }
        list.push_back(op);
    }
    return list;
}

}  // namespace LoginOperators
