#pragma once
#include <QString>

// The words the address book and its dialogs share.
namespace ContactNames {

inline const QString kMsgCaption = QStringLiteral("钧衡簿");
// The root of the group tree: every group.
inline const QString kAllGroups = QStringLiteral("全部");
// The built-in groups of the customers and the suppliers.
inline const QString kCustomers = QStringLiteral("客户");
inline const QString kSuppliers = QStringLiteral("供应商");
inline const QString kSearchPrompt = QStringLiteral("联系人或拼音首字母或电话号码");

// The field limits of the contact and group dialogs.
inline constexpr int kMaxGroupChars = 30;
inline constexpr int kMaxNameChars = 30;
inline constexpr int kMaxMobileChars = 100;

// The text made SQL-safe as stored data and searches expect it.
[[nodiscard]] QString Safe(QString text);

}  // namespace ContactNames
