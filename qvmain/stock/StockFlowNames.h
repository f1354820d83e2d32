/*
 * Defines the stock-flow page's strings as inline constants, so every source file that includes
 * them shares the same objects. Texts and rights codes have the same type, and the compiler will
 * not notice one passed for the other.
 */
#pragma once
#include <QString>

// The words and rights codes of the stock-flow page and its list.
namespace StockFlowNames {

inline const QString kTitle = QStringLiteral("库存流水");
inline const QString kAllKinds = QStringLiteral("全部业务");
inline const QString kSale = QStringLiteral("销售");
inline const QString kPurchase = QStringLiteral("进货");
inline const QString kThisMonth = QStringLiteral("本月");
inline const QString kCustom = QStringLiteral("自定义");
inline const QString kAllCompanies = QStringLiteral("全部往来单位");
inline const QString kAllProducts = QStringLiteral("全部货品");

// Rights.
inline const QString kRightSales = QStringLiteral("0300");
// The last two digits name the action within the sales group 03: 01 edit, 02 delete, 03 print, 04
// export.
inline const QString kRightEditSale = QStringLiteral("0301");
inline const QString kRightDeleteSale = QStringLiteral("0302");
inline const QString kRightPrintSale = QStringLiteral("0303");
inline const QString kRightExportSale = QStringLiteral("0304");
// Purchases repeat the sales pattern under 04, so each sales right has a counterpart here: 0302
// and 0402 both stand for deleting.
inline const QString kRightPurchases = QStringLiteral("0400");
inline const QString kRightEditPurchase = QStringLiteral("0401");
inline const QString kRightDeletePurchase = QStringLiteral("0402");
inline const QString kRightPrintPurchase = QStringLiteral("0403");
inline const QString kRightExportPurchase = QStringLiteral("0404");
inline const QString kRightProducts = QStringLiteral("1000");
inline const QString kRightCustomers = QStringLiteral("1100");
// The codes of the linked pages are not consecutive: 1300 follows 1100.
inline const QString kRightSuppliers = QStringLiteral("1300");

// The functions the links open.
inline const QString kProductsPage = QStringLiteral("货品库存");
inline const QString kCustomersPage = QStringLiteral("客户与欠款");
inline const QString kSuppliersPage = QStringLiteral("供应商与欠款");

// The list's texts.
inline const QString kDebtName = QStringLiteral("(有欠款)%1");
inline const QString kDeleteCaption = QStringLiteral("销售单");
inline const QString kDeleteQuestion = QStringLiteral("您确认删除当前选择的单据吗？");
inline const QString kDeleteFailed = QStringLiteral("单据删除失败，请确认");
// %1 takes the bill's id and %2 the error; the arguments must be given in that order.
inline const QString kDeleteLog = QStringLiteral("删除单据失败，BillID:%1;Err:%2");
// Ends with a line break, unlike the question and the failure text above.
inline const QString kNoDeleteRight = QStringLiteral("您没有删除单据的权限!\r\n");
inline const QString kNoEditRight = QStringLiteral("您没有修改单据权限!\r\n");
// A read of the list that failed without a message of the database's.
inline const QString kListFailed = QStringLiteral("读取库存流水失败，请重试。");

}  // namespace StockFlowNames
