#pragma once
#include <QString>

// The words and kinds the journal speaks. Internal to the library.
namespace AccountTexts {

// ProjectType of a journal row.
inline constexpr int kBillDay = 1;    // the bills' day rows
inline constexpr int kRecPay = 2;     // receipts and payments of debts
inline constexpr int kUserEntry = 3;  // the user's own income and expense

inline const QString kIncome = QStringLiteral("收入");
inline const QString kExpense = QStringLiteral("支出");

// Every account type other than "收入" counts as expense.
[[nodiscard]] inline bool IsIncome(const QString& accountType) { return accountType == kIncome; }

}  // namespace AccountTexts
