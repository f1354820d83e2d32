#pragma once
#include <QString>

// Words, rights and ids the special-price page and its two views share.
namespace CustPriceNames {
// The views of the page's content area.
inline constexpr int kViewList = 0;
inline constexpr int kViewByProduct = 1;
inline constexpr int kViewByCustomer = 2;
// The argument of the per-customer view: customer and product joined.
inline constexpr QChar kJoin = u'~';

inline const QString kTitle = QStringLiteral("大客户批发价");
inline const QString kAllCustomers = QStringLiteral("全部客户");
inline const QString kAllProducts = QStringLiteral("全部货品");

// Rights: add (both adding buttons), change, delete, import and export.
inline const QString kRightAdd = QStringLiteral("1201");
inline const QString kRightEdit = QStringLiteral("1202");
inline const QString kRightDelete = QStringLiteral("1203");
inline const QString kRightExchange = QStringLiteral("1204");

// The import kind of the Excel import dialog for special prices.
inline constexpr int kImportKind = 3;
inline const QString kExportTitle = QStringLiteral("大客户批发价资料");
inline const QString kExportHeaders = QStringLiteral("客户名称,品名规格,单位,大客户批发价");
inline const QString kExportFields = QStringLiteral("CompanyName,ProductName,UnitName,Price");

// The message boxes of the list.
inline const QString kBoxTitle = QStringLiteral("客户价格");
inline const QString kNoSelection = QStringLiteral("请选择一条货品!");
inline const QString kDeleteQuestion = QStringLiteral("您确认删除当前选中的客户价格资料吗？");
}  // namespace CustPriceNames
