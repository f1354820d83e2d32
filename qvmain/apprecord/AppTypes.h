#pragma once
#include <QString>

class CAppInfo;

// The three application types of Func.FuncType and what each stands for in
// the application centre (its filter button), the home page's side panel
// (its group) and the main window's pending-refresh word (its bit). The one
// table every window of the application centre reads.
namespace AppTypes {

struct Row {
    const char* funcType;
    const char* filterCaption;  // the centre's filter button
    int groupKind;              // the side panel's group
    const char* groupTitle;
    int refreshBit;
};

inline constexpr Row kRows[] = {
    {"1", "店辅管理", 4, "店铺管理", 4},
    {"2", "经营报告", 2, "经营报告", 2},
    {"3", "常用工具", 1, "常用工具", 1},
};

// The centre's fourth filter: the applications the user added, of every type.
inline constexpr const char* kMyAppsFilter = "4";
inline constexpr const char* kMyAppsCaption = "我的应用";

// null for a code that is no type.
[[nodiscard]] const Row* ByType(const QString& funcType);
[[nodiscard]] const Row* ByGroupKind(int kind);
// 0 for a code that is no type.
[[nodiscard]] int RefreshBit(const QString& funcType);
// Empty for a kind that is no group.
[[nodiscard]] QString GroupTitle(int kind);
// Whether the record shows under the centre's filter value ("1" .. "4").
[[nodiscard]] bool MatchesFilter(const CAppInfo& record, const QString& filter);

}  // namespace AppTypes
