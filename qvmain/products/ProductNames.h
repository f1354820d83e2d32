#pragma once
#include <QString>

// Words the product pages and their pop-ups share.
namespace ProductNames {
// The root of the category tree; pages read it (or an empty text) as
// "every category".
inline const QString kAllTypes = QStringLiteral("全部类别");
// The first row a unit list may offer; chosen, it is an empty text.
inline const QString kAllUnits = QStringLiteral("全部单位");
// Caption of the product pages' message boxes.
inline const QString kMsgCaption = QStringLiteral("货品");
}  // namespace ProductNames
