/*
 * Gives the cash book code one shared definition for its page texts, rights codes, record kinds
 * and result codes. The constants are inline, so the sources including this header use the same
 * objects and no source file has to define them.
 */
#pragma once
#include <QString>

// The words and numbers of the cash book pages.
namespace CashbookNames {

inline const QString kPageTitle = QStringLiteral("资金流水");
inline const QString kMsgCaption = QStringLiteral("收支");
// More than a label: OnButtonAdd puts it in the kind field, whose text SaveProject hands to
// InsertProject. Rewording it changes what new items are given.
inline const QString kIncome = QStringLiteral("收入");
inline const QString kExpense = QStringLiteral("支出");
inline const QString kBillType = QStringLiteral("SZD");
inline const QString kOpeningRow = QStringLiteral("期初结存");
inline const QString kTotals = QStringLiteral("合计");
inline const QString kThisMonth = QStringLiteral("本月");
inline const QString kCustom = QStringLiteral("自定义");
inline const QString kFundReport = QStringLiteral("资金统计报告");
inline const QString kItemsPage = QStringLiteral("收支项目");
// A text with two decimals, so it does not equal "0" in a comparison.
inline const QString kZero = QStringLiteral("0.00");

inline const QString kPartnerPrompt = QStringLiteral("请直接输入客户或者供应商名称");
inline const QString kIncomeItemPrompt = QStringLiteral("请直接输入收入项目名称");
inline const QString kExpenseItemPrompt = QStringLiteral("请直接输入支出项目名称");

inline const QString kTipZeroAmount = QStringLiteral("请输入非零的金额！");
inline const QString kTipNoItem = QStringLiteral("请输入收支项目名称！");
inline const QString kTipGone = QStringLiteral("该单据可能已被删除，不能修改请取消！");
inline const QString kTipNoRight = QStringLiteral("您没有收支登记的权限！");
inline const QString kSaveFailed = QStringLiteral("保存失败，数据未保存！");

// Rights codes.
inline const QString kRightEntry = QStringLiteral("0801");
inline const QString kRightPrint = QStringLiteral("0803");

// Journal record kinds (ProjectType).
inline constexpr int kBillRow = 1;
inline constexpr int kRecPayRow = 2;
inline constexpr int kOwnEntry = 3;

// Results of InsertAccount / UpdateAccount.
inline constexpr int kPartnerFailed = -2;
// Negative, and so distinct from the record kinds above.
inline constexpr int kItemFailed = -3;

}  // namespace CashbookNames
