#pragma once
#include <QString>

// Words the customers and suppliers pages and their pop-ups share.
namespace PartnerNames {
// Bill-code types of a receipt from a customer and a payment to a supplier.
inline const QString kReceiptBillType = QStringLiteral("SKD");
inline const QString kPaymentBillType = QStringLiteral("FKD");

// The receipt and payment entry as the pages open it.
inline const QString kReceiptNewCaption = QStringLiteral("收款业务-新增");
inline const QString kPaymentNewCaption = QStringLiteral("付款业务-新增");
inline const QString kReceiptEditCaption = QStringLiteral("收款业务-修改");
inline const QString kPaymentEditCaption = QStringLiteral("付款业务-修改");
inline const QString kReceiptAmountLabel = QStringLiteral("收款金额：");
inline const QString kPaymentAmountLabel = QStringLiteral("付款金额：");
inline const QString kCustomerLabel = QStringLiteral("客户名称：");
inline const QString kSupplierLabel = QStringLiteral("供应商名称：");
inline const QString kReceiptSummary = QStringLiteral("收订金/欠款");
inline const QString kPaymentSummary = QStringLiteral("付订金/欠款");
// Titles of the entry's message boxes.
inline const QString kReceiptTitle = QStringLiteral("收款登记");
inline const QString kPaymentTitle = QStringLiteral("付款登记");

// QVMain.ini: the first-use hints a page may switch off ("0").
inline const QString kTipSection = QStringLiteral("SHOWTOOLTIP");
}  // namespace PartnerNames
