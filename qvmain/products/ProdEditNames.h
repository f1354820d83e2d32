/*
 * Supplies shared prompt and message texts as inline constants, so that every source file
 * including it uses the same QString objects; some are complete, others are patterns to be filled
 * with a product's code and name.
 */
#pragma once
#include <QString>

// Words of the clothing product panel: prompts and the refusals of a save.
namespace ProdEditNames {

inline const QString kCategoryPrompt = QStringLiteral("请选择货品类别");
// ProductDrops::UnitTyped recognises a prompt by exact equality, so a prompt passed there has to
// be the very text the edit holds.
inline const QString kUnitPrompt = QStringLiteral("请直接输入货品单位");

inline const QString kEmptyName = QStringLiteral("请输入品名规格！");
// Filling both places with one arg(code, name) call keeps a code that itself contains %2 from
// being replaced again.
inline const QString kEditNameClash = QStringLiteral(
    "当前处理的货品与以下货品名称重复，请重新输入货品名称！\r\n货品代码[%1]，品名规格[%2]！");
inline const QString kEditCodeClash = QStringLiteral(
    "当前处理的货品与以下货品代码重复，请重新输入货品代码！\r\n货品代码[%1]，品名规格[%2]！");
inline const QString kDeleted = QStringLiteral("该货品可能已被删除，不能保存请取消！");
inline const QString kUpdateFailed = QStringLiteral("更新货品失败，请确认！\r\n");
inline const QString kAddDuplicate = QStringLiteral("新增货品名称重复，请确认！\r\n");
inline const QString kCodeClashHistory = QStringLiteral(
    "您新增的货品与历史单据中的以下货品代码重复，请重新输入货品代码！\r\n货品代码[%1]，品名规格[%2]！");
inline const QString kCodeClash =
    QStringLiteral("您新增的货品与以下货品代码重复，请重新输入货品代码！\r\n货品代码[%1]，品名规格[%2]！");
inline const QString kNameClashHistory = QStringLiteral(
    "您新增的货品与历史单据中的以下货品名称重复，请重新输入品名规格！\r\n货品代码[%1]，品名规格[%2]！");
inline const QString kNameClash =
    QStringLiteral("您新增的货品与以下货品名称重复，请重新输入品名规格！\r\n货品代码[%1]，品名规格[%2]！");
// The words of kNameClash plus a closing line break, so the two do not compare equal.
inline const QString kExists =
    QStringLiteral("您新增的货品与以下货品名称重复，请重新输入品名规格！\r\n货品代码[%1]，品名规格[%2]！\r\n");
inline const QString kReviveFailed = QStringLiteral("启用货品失败失败，请确认！\r\n");
inline const QString kSaveFailed = QStringLiteral("保存货品失败，请确认！\r\n");
inline const QString kStyleBindFailed = QStringLiteral("保存款式到货品失败!");
inline const QString kUnknownError = QStringLiteral("未知错误");

}  // namespace ProdEditNames
