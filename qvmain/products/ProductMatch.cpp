/*
 * Copies the lookup's rows into plain structs, so the matches outlast the query, which ends with
 * the call.
 */
#include "ProductMatch.h"

#include <CProductsBLL.h>
#include <CppSQLite3Query.h>

namespace ProductMatch {

std::vector<Match> Lookup(CppSQLite3DB& db, const QString& name, const QString& code)
{
    std::vector<Match> rows;
    CppSQLite3Query q = CProductsBLL().GetProductByNameOrCode(db, name, code);
    for (; !q.eof(); q.nextRow()) {
        Match m;
        m.id = q.getIntField(QStringLiteral("ProductID"));
        m.name = q.getStringField(QStringLiteral("ProductName"));
        m.code = q.getStringField(QStringLiteral("ProductCode"));
        m.isLocal = q.getIntField(QStringLiteral("IsLocal"));
        // Only exactly 1 counts as local, but any nonzero value as disabled: a 2 in both fields
        // gives local false and disabled true.
        m.local = m.isLocal == 1;
        m.isDisable = q.getIntField(QStringLiteral("IsDisable"));
        m.disabled = m.isDisable != 0;
        rows.push_back(m);
    }
    return rows;
}

}  // namespace ProductMatch
