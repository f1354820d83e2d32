#pragma once
#include <QString>

// Words of the clothing products page and its list panel that the ordinary
// products page does not share (those are in ProdStockNames.h).
namespace ClothProdNames {

inline const QString kAddCategory = QStringLiteral("新增类别");
inline const QString kNothingTicked = QStringLiteral("请选择需要删除的数据行");
inline const QString kBatchDoneRefused =
    QStringLiteral("本次操作共处理%1个货品资料，其中成功删除%2个，有%3个货品不允许删除（发生业务且库存不为零）！");
// The product record the list hands the page: eleven fields joined by it.
inline const QString kRecordSeparator = QStringLiteral("~");

// The export of the list with one line per style, colour and size.
inline const QString kStyleExportTitles =
    QStringLiteral("货品代码,品名规格,货品类别,计量单位,款型,颜色,尺码,库存数量,进货价,批发价,零售价,备注");
inline const QString kStyleExportFields = QStringLiteral(
    "ProductCode,ProductName,TypeName,UnitName,StyleName,ColorName,SizeName,CurStock,InPrice,WholesalePrice,Price,"
    "Remark");

}  // namespace ClothProdNames
