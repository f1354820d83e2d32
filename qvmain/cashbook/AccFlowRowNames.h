/*
 * Holds the fixed wording and numbers of the journal's row actions in one place: prompts,
 * refusals, delete questions, page names, rights codes, command ids and message kinds. Nothing
 * here runs. Being inline, each constant is one object shared by all the sources that include the
 * header, so an edit here reaches every user of the name.
 */
#pragma once
#include <QString>

// The words of the journal's row actions, print and export.
namespace AccFlowRowNames {

// This text ends in a line break and kPickRowDelete, otherwise the same, does not; the two are not
// interchangeable where the exact text matters.
inline const QString kPickRowOpen = QStringLiteral("请选择一条单据！\r\n");
inline const QString kPickRowDelete = QStringLiteral("请选择一条单据！");
inline const QString kBillGone = QStringLiteral("BillCode is not exist!");

inline const QString kSalePage = QStringLiteral("销售单");
inline const QString kPurPage = QStringLiteral("进货单");
inline const QString kStockFlowPage = QStringLiteral("库存流水");

inline const QString kNoViewSale = QStringLiteral("您没有查看销售单的权限！");
inline const QString kNoViewPur = QStringLiteral("您没有查看进货单的权限！");
inline const QString kNoInPrice = QStringLiteral("您没有查看进货价的权限！\r\n");
inline const QString kNoReceipt = QStringLiteral("您没有应收账本中收款登记的权限！");
inline const QString kNoPayment = QStringLiteral("您没有应付账本中付款登记的权限！");
inline const QString kNoDeleteSale = QStringLiteral("您没有删除销售单的权限！");
inline const QString kNoDeletePur = QStringLiteral("您没有删除进货单的权限！");
inline const QString kNoDeleteReceipt = QStringLiteral("您没有删除收款单的权限！");
inline const QString kNoDeletePayment = QStringLiteral("您没删除付款单的权限！");
inline const QString kNoDeleteEntry = QStringLiteral("您没有删除收支单的权限！");

inline const QString kAskDeleteSale = QStringLiteral("您确认删除当前选中的销售记录吗?");
inline const QString kAskDeletePur = QStringLiteral("您确认删除当前选中的进货记录吗?");
inline const QString kAskDeleteReceipt = QStringLiteral("您确认删除当前选中的收款记录吗?");
inline const QString kAskDeletePayment = QStringLiteral("您确认删除当前选中的付款记录吗?");
inline const QString kAskDeleteEntry = QStringLiteral("您确认删除当前选中的收支记录吗?");

// Rights codes.
inline const QString kRightInPrice = QStringLiteral("0100");
// The codes are text because of their leading zero. A delete right shares the first two digits of
// its own group: 0300 with 0302, 0602 with 0603.
inline const QString kRightSale = QStringLiteral("0300");
inline const QString kRightDeleteSale = QStringLiteral("0302");
inline const QString kRightPur = QStringLiteral("0400");
inline const QString kRightDeletePur = QStringLiteral("0402");
inline const QString kRightReceipt = QStringLiteral("0602");
inline const QString kRightDeleteReceipt = QStringLiteral("0603");
inline const QString kRightPayment = QStringLiteral("0702");
inline const QString kRightDeletePayment = QStringLiteral("0703");
inline const QString kRightDeleteEntry = QStringLiteral("0802");

// Export titles; the two views print by PrintKinds::kJournal and kJournalSummary.
inline const QString kDetailExport = QStringLiteral("资金流水单");
inline const QString kSummaryExport = QStringLiteral("收支汇总账单");

// Page commands.
inline constexpr int kCmdOpen = 1047;
inline constexpr int kCmdDelete = 1048;
inline constexpr int kCmdPrint = 1049;
// The print, preview and export ids 1049, 1530 and 1909 are also the numbers in the ctl_ object
// names CAccFlowDlg gives those three buttons.
inline constexpr int kCmdPreview = 1530;
inline constexpr int kCmdExport = 1909;
inline constexpr int kCmdPrintFirst = 1066;
inline constexpr int kCmdPrintLast = 1069;

// The page's bill-switch message (kind, bill identifier) as the bill and
// stock-flow pages take it.
inline constexpr int kShowBillInContainer = 0;
inline constexpr int kShowPurInStockFlow = 1;
inline constexpr int kShowSaleInStockFlow = 2;

}  // namespace AccFlowRowNames
