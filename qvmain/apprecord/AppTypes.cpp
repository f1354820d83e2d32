/*
 * Answers questions about application types by scanning the shared table, either by type code or
 * by group kind. An unknown key gives null, which the callers here turn into 0 or an empty string.
 */
#include "AppTypes.h"

#include "CAppInfo.h"

namespace AppTypes {

const Row* ByType(const QString& funcType)
{
    for (const Row& row : kRows) {
        if (funcType == QLatin1String(row.funcType))
            return &row;
    }
    return nullptr;
}

const Row* ByGroupKind(int kind)
{
    for (const Row& row : kRows) {
        if (row.groupKind == kind)
            return &row;
    }
    return nullptr;
}

int RefreshBit(const QString& funcType)
{
    const Row* row = ByType(funcType);
    return row ? row->refreshBit : 0;
}

QString GroupTitle(int kind)
{
    const Row* row = ByGroupKind(kind);
    return row ? QString::fromUtf8(row->groupTitle) : QString();
}

bool MatchesFilter(const CAppInfo& record, const QString& filter)
{
    // This value matches no table row, so it is tested first and goes by IsApply.
    if (filter == QLatin1String(kMyAppsFilter))
        return record.IsApply == 1;
    return record.FuncType == filter;
}

}  // namespace AppTypes
