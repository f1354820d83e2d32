#pragma once
// The sizes of the grown shop, five years of work each with returns,
// receipts and most products sold below zero stock, and which of them a run
// builds: M by default; QV_BENCH_SCALE=L (or --scale=L) runs M and L, so
// that the table shows how each action grows from one to the other.
#include "ShopGenerator.h"

#include <QString>

#include <cstring>
#include <vector>

namespace ScaleSizes {

struct Scale {
    const char* name;
    ShopGenerator::Size size;
};

// 20,000 products, 40,000 bills of 5 lines (200,000 lines).
inline Scale M()
{
    ShopGenerator::Size s;
    s.products = 20000;
    s.partners = 1000;
    s.bills = 40000;
    s.linesPerBill = 5;
    s.years = 5;
    s.returns = 0.03;
    s.oversold = 0.64;
    return {"M", s};
}

// 100,000 products, 200,000 bills of 5 lines (1,000,000 lines).
inline Scale L()
{
    Scale l = M();
    l.name = "L";
    l.size.products = 100000;
    l.size.partners = 4000;
    l.size.bills = 200000;
    return l;
}

// The scales the run asks for; --scale=... is taken out of the arguments
// before the benchmark flags are read.
inline std::vector<Scale> Chosen(int& argc, char** argv)
{
    QString choice = qEnvironmentVariable("QV_BENCH_SCALE");
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--scale=", 8) == 0)
            choice = QString::fromLocal8Bit(argv[i] + 8);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    if (choice.trimmed().compare(QStringLiteral("L"), Qt::CaseInsensitive) == 0)
        return {M(), L()};
    return {M()};
}

}  // namespace ScaleSizes
