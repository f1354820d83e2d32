#pragma once
#include "ShopGenerator.h"

#include <QString>

// A generated shop kept between runs of the benchmarks: data.db and syscfg
// in a folder of the temporary directory named after the size and the
// schema, so a run with the same parameters on the same schema copies the
// shop instead of making it again (a large shop takes minutes to make).
// The folder is filled beside its final name and renamed, so a run that
// stops half way leaves nothing a later run would take for a shop; making
// one removes the shops of the same size on an older schema.
namespace ShopCache {
// The folder of the shop of that size, made when missing; ends in "/".
[[nodiscard]] QString Folder(const ShopGenerator::Size& size);
// data.db and syscfg of that shop copied into folder.
void CopyTo(const ShopGenerator::Size& size, const QString& folder);
}  // namespace ShopCache
