#pragma once
#include <QString>

// Words of the products and stock page: its setting, rights, texts and the
// names of its export and print.
namespace ProdStockNames {

inline const QString kSearchPrompt = QStringLiteral("货品代码或品名规格或拼音首字母");
inline const QString kAllProducts = QStringLiteral("全部货品");
inline const QString kHideZeroText = QStringLiteral("隐藏零库存(&S)");
inline const QString kShowAllText = QStringLiteral("显示全部(&S)");
// The start-up text when zero stock is hidden (it carries a blank).
inline const QString kShowAllStartText = QStringLiteral("显示全部(&S) ");

inline const QString kRightAdd = QStringLiteral("1001");
inline const QString kRightEdit = QStringLiteral("1002");
inline const QString kRightDelete = QStringLiteral("1003");
inline const QString kRightImport = QStringLiteral("1004");
inline const QString kRightExport = QStringLiteral("1005");
inline const QString kRightAddType = QStringLiteral("1006");
inline const QString kRightEditType = QStringLiteral("1007");
inline const QString kRightDeleteType = QStringLiteral("1008");
inline const QString kRightTools = QStringLiteral("1009");
inline const QString kRightCosts = QStringLiteral("0100");
inline const QString kRightReport = QStringLiteral("0500");
inline const QString kRightsImport = QStringLiteral("1004|0100");
inline const QString kRightsExport = QStringLiteral("1005|0100");

// The title of the fill's progress window, and what a failed read of the
// list says when the database gave no message.
inline const QString kFillTitle = QStringLiteral("货品库存");
inline const QString kFillFailed = QStringLiteral("读取货品列表失败，请重试。");

// The export's file title; its columns are the grid's (ProductGridColumns).
inline const QString kExportTitle = QStringLiteral("货品资料_%1");

// Deleting products.
inline const QString kNoDeleteRight = QStringLiteral("您没有删除货品权限!\r\n");
inline const QString kNothingTicked = QStringLiteral("请勾选将要删除的货品\r\n");
inline const QString kAskDelete = QStringLiteral("您确认删除选中的货品资料吗？");
inline const QString kAskBatchDelete =
    QStringLiteral("您确认删除选中的货品资料吗？其中已发生业务且库存不为零的货品不会被删除！");
inline const QString kStockNotZero = QStringLiteral("该货品已经发生了业务，且该货品的库存不为零，不能删除！");
inline const QString kDeleteFailedLog = QStringLiteral("批量删除货品资料失败!ProdID=%1,err:%2");
inline const QString kBatchCaption = QStringLiteral("钧衡簿");
inline const QString kBatchDone = QStringLiteral("本次操作共删除%1个货品资料！");
inline const QString kBatchDoneRefused =
    QStringLiteral("本次操作共处理%1的货品，其中删除%2个货品资料，%3个货品不允许删除（发生业务且库存不为零）！");

// The category commands.
inline const QString kMenuAddType = QStringLiteral("增加类别");
inline const QString kMenuEditType = QStringLiteral("修改类别");
inline const QString kMenuDeleteType = QStringLiteral("删除类别");
inline constexpr int kCmdAddType = 1031;
inline constexpr int kCmdEditType = 1032;
inline constexpr int kCmdDeleteType = 1033;
inline const QString kFixedTypeEdit = QStringLiteral("系统自置货品类别，不允许被修改！");
inline const QString kFixedTypeDelete = QStringLiteral("系统自置货品类别，不允许被删除！");
inline const QString kTypeHasProducts = QStringLiteral("您需要删除的货品类别下存在货品，不允许被删除！");
inline const QString kTypeHasChildren = QStringLiteral("您需要删除的货品类别下存在子类别，请先删除子类别！");
inline const QString kAskDeleteType = QStringLiteral("您确认删除当前选中的货品类别吗？");

inline const QString kStockReport = QStringLiteral("库存统计报告");

}  // namespace ProdStockNames
