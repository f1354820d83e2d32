#pragma once
#include <QString>

// The words, rights and print kinds of the stock statistics report and of
// the stock ledger of one product.
namespace StockReportNames {
inline const QString kTitle = QStringLiteral("库存统计报告");
inline const QString kAllProducts = QStringLiteral("全部货品");
inline const QString kAllCategories = QStringLiteral("全部类别");
inline const QString kHidden = QStringLiteral("***");
inline const QString kDetail = QStringLiteral("明细");

// Amounts and costs; the ledger; print, preview and export.
inline const QString kRightAmounts = QStringLiteral("0100");
inline const QString kRightLedger = QStringLiteral("0501");
inline const QString kRightPrint = QStringLiteral("0502");

inline const QString kPickProductTip = QStringLiteral("请选择一个货品！\r\n");
inline const QString kNoLedgerRightTip = QStringLiteral("您没有查看库存明细账的权限！\r\n");
inline const QString kStatHint = QStringLiteral("请点击统计货品库存！");
inline const QString kHintSection = QStringLiteral("SHOWTOOLTIP");
inline const QString kHintKey = QStringLiteral("IDC_WARE_BTN_SEARCH");
inline const QString kCostingFailed = QStringLiteral("成本计算失败，部分货品的成本未能更新！");

inline const QString kReportExport = QStringLiteral("库存账单");

inline const QString kLedgerTitle = QStringLiteral("货品库存报告>>“%1” 明细账");
inline const QString kLedgerExport = QStringLiteral("库存明细_%1");
inline const QString kOpeningType = QStringLiteral("期初结存");
inline const QString kOpeningText = QStringLiteral("期初");
inline const QString kInWord = QStringLiteral("进货");

inline const QString kNoPrint = QStringLiteral("没有打印内容！");
inline const QString kNoPrintTitle = QStringLiteral("提示");
}  // namespace StockReportNames
