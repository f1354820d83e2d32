#pragma once
#include <QString>

// Words of the products and stock page: its setting, rights, texts and the
// names of its export and print.
namespace ProdStockNames {

inline const QString kHideZeroKey = QStringLiteral("HideZeroStock");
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
inline const QString kRightTools = QStringLiteral("1009");
inline const QString kRightCosts = QStringLiteral("0100");
inline const QString kRightReport = QStringLiteral("0500");
inline const QString kRightsImport = QStringLiteral("1004|0100");
inline const QString kRightsExport = QStringLiteral("1005|0100");

inline const QString kExportTitle = QStringLiteral("货品资料_%1");
inline const QString kExportTitles = QStringLiteral("货品代码,品名规格,货品类别,计量单位,库存数量,进货价,批发价,零售价,备注");
inline const QString kExportFields =
    QStringLiteral("ProductCode,ProductName,TypeName,UnitName,CurStock,InPrice,WholesalePrice,Price,Remark");

inline const QString kPrintType = QStringLiteral("货品库存");
inline const QString kPrintTemplate = QStringLiteral("ProdStockBill.ndf");
inline const QString kPrintCaption = QStringLiteral("货品库存打印");

inline const QString kStockReport = QStringLiteral("库存统计报告");

}  // namespace ProdStockNames
