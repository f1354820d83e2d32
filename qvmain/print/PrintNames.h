#pragma once
#include <QString>

// The words the print designer and its dialogs share.
namespace PrintNames {
inline const QString kTitle = QStringLiteral("打印");
inline const QString kClothingTrade = QStringLiteral("服装鞋帽");
inline const QString kSaleBill = QStringLiteral("销售单");
inline const QString kPurBill = QStringLiteral("进货单");
inline const QString kSaleList = QStringLiteral("销售单列表");
inline const QString kPurList = QStringLiteral("进货单列表");
inline const QString kTooSmall = QStringLiteral("可打印幅面太小，请调整打印页面或页边距及纸张方向！现在调整吗？");
inline const QString kSetDone = QStringLiteral("设置成功");
}  // namespace PrintNames
