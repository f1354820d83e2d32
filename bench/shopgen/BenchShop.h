#pragma once
#include "CppSQLite3DB.h"
#include "ShopGenerator.h"

#include <QElapsedTimer>
#include <QString>

#include <algorithm>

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
// The best of three runs, in milliseconds, for the figures a benchmark
// prints against its floor.
template <typename Run>
double BestMs(Run run)
{
    double best = 1e300;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}
}  // namespace BenchShop
