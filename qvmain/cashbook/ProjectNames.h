/*
 * Holds the items page's texts, its rights codes and the outcome numbers its database calls answer
 * with. The page's edit code compares against these names, so the numbers must stay in step with
 * what those calls return.
 */
#pragma once
#include <QString>

// The words of the items page "收支项目".
namespace ProjectNames {

inline const QString kPageTitle = QStringLiteral("收支项目");
inline const QString kAll = QStringLiteral("全部");
inline const QString kShowAll = QStringLiteral("显示全部(&S)");
// Shown while stopped items are listed, kShowAll while they are hidden; both keep the same
// shortcut letter.
inline const QString kHideDisabled = QStringLiteral("隐藏停用(&S)");

inline const QString kTipNoModifyRight = QStringLiteral("您没有收支项目的修改权限！\r\n");
inline const QString kTipChooseItem = QStringLiteral("请选择一项收支项目！\r\n");
inline const QString kTipChooseDelete = QStringLiteral("请选择需要删除的收支项目！\r\n");
inline const QString kTipSystemModify = QStringLiteral("该项目为系统固有数据，不允许修改！\r\n");
inline const QString kTipSystemDelete = QStringLiteral("该项目为系统固有数据，不允许被删除！\r\n");
inline const QString kTipNoName = QStringLiteral("请输入项目名称！");
inline const QString kTipNoKind = QStringLiteral("请选择收支类型！");

// Rights codes.
inline const QString kRightAdd = QStringLiteral("1401");
inline const QString kRightModify = QStringLiteral("1402");
inline const QString kRightDelete = QStringLiteral("1403");

// Outcomes of InsertProject, UpdateProject and GetTipsByProject.
inline constexpr int kNameTaken = 1;
inline constexpr int kDisabledNamesake = 2;
// Shares the value 2 with kDisabledNamesake: that one is an outcome of InsertProject, this a
// result of UpdateProject, so test each only after its own call.
inline constexpr int kKindLocked = 2;
inline constexpr int kTipsRefused = 0;
inline constexpr int kTipsDelete = 1;
inline constexpr int kTipsDisable = 2;

}  // namespace ProjectNames
