#pragma once
#include <SkinColor.h>

#include <QString>

// Words and colours of the colour x size stock grid.
namespace SkuGridNames {
inline const QString kHeadRowNo = QStringLiteral("行号");
inline const QString kHeadSubtotal = QStringLiteral("小计");
inline const QString kTotals = QStringLiteral("合计");
// Header tags: what a column holds, whatever its header text says.
inline const QString kTagColour = QStringLiteral("颜色");
inline const QString kTagSize = QStringLiteral("尺码");

inline const QString kTipTooMuch = QStringLiteral("输入的数量应小于1000000000！");
inline const QString kTipColourUsed = QStringLiteral("已经发生业务不能修改颜色！");
inline const QString kTipNoColour = QStringLiteral("请输入或者选择一个颜色！");
inline const QString kTipAddSize = QStringLiteral("请添加尺码！");
inline const QString kTipEmptyGrid = QStringLiteral("颜色列或者尺码列没有数据不能保存！");
inline const QString kTipNoStyle = QStringLiteral("请选择或者输入新的款码类型！");
inline const QString kTipNoSizeToDelete = QStringLiteral("尺码已经发生业务，不能删除！");
inline const QString kTipFailed = QStringLiteral("异常");

inline constexpr COLORREF kWhite = SkinColor::Rgb(255, 255, 255);
inline constexpr COLORREF kGrey = SkinColor::Rgb(240, 240, 240);
inline constexpr COLORREF kHighlight = SkinColor::Rgb(225, 235, 255);
}  // namespace SkuGridNames
