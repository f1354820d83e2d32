#pragma once
#include <QString>

// Words of the product form of the products and stock page: prompts, the
// first-use hint keys and the refusals.
namespace ProdStockFormNames {

inline const QString kCategoryPrompt = QStringLiteral("请选择货品类别");
inline const QString kUnitPrompt = QStringLiteral("请直接输入货品单位");
inline const QString kMasked = QStringLiteral("***");

// QVMain.ini [SHOWTOOLTIP]: hints at the name field and at the code field.
inline const QString kHintSection = QStringLiteral("SHOWTOOLTIP");
inline const QString kKeyName = QStringLiteral("IDC_PROD_NAME");
inline const QString kKeyCode = QStringLiteral("IDC_ADD_PRODCODE");

inline const QString kNoEditRight = QStringLiteral("您没有编辑货品权限!\r\n");
inline const QString kEmptyName = QStringLiteral("请输入品名规格！");
inline const QString kEditClash =
    QStringLiteral("当前处理的货品与以下货品重复，请重新输入货品代码！\r\n货品代码[%1]，品名规格[%2]！");
inline const QString kDeleted = QStringLiteral("该货品可能已被删除，不能保存请取消！");
inline const QString kUpdateFailed = QStringLiteral("更新货品失败，请确认！\r\n");
inline const QString kAddDuplicate = QStringLiteral("新增货品名称重复，请确认！\r\n");
inline const QString kAddFailed = QStringLiteral("新增货品失败，请确认！\r\n");
inline const QString kExists = QStringLiteral("您新增的货品已经存在，请重新输入品名规格！\r\n");
inline const QString kCodeClashHistory =
    QStringLiteral("您新增的货品与历史单据中的以下货品重复，请重新输入货品代码！\r\n货品代码[%1]，品名规格[%2]！");
inline const QString kCodeClash =
    QStringLiteral("您新增的货品与以下货品重复，请重新输入货品代码！\r\n货品代码[%1]，品名规格[%2]！");
inline const QString kNameClashHistory =
    QStringLiteral("您新增的货品与历史单据中的以下货品重复，请重新输入品名规格！\r\n货品代码[%1]，品名规格[%2]！");
inline const QString kNameClash =
    QStringLiteral("您新增的货品与以下货品重复，请重新输入品名规格！\r\n货品代码[%1]，品名规格[%2]！");

}  // namespace ProdStockFormNames
