#pragma once
#include "CppSQLite3DB.h"
#include "ShopGenerator.h"

#include <QString>

// The one generated shop of a benchmark run: data.db with the whole schema
// in a temporary program folder, filled by ShopGenerator on first use and
// kept until the program ends.
namespace BenchShop {
// The file; the size counts only on the first call.
QString File(const ShopGenerator::Size& size);
// data.db and syscfg of the shop copied into a program folder, for a page
// benchmark that runs the program on its own copy.
void CopyTo(const ShopGenerator::Size& size, const QString& folder);
// The connection on it, opened on the first call.
CppSQLite3DB& Connection(const ShopGenerator::Size& size);
}  // namespace BenchShop
