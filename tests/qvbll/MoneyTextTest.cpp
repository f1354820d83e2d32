// Money read from text: the plain decimals of the lists and every other
// text give the value the general number parse gives.
#include "Money.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(MoneyText, ReadsTheValueTheNumberParseReads)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {{"12.50", 12.5},        {"-0.01", -0.01},  {"1.005", 1.005}, {"0", 0.0},
                 {"123456789.12345678", 123456789.12345678}, {".5", 0.5},     {"7.", 7.0},
                 {" 3.5 ", 3.5},         {"1e3", 1000.0},   {"+2", 2.0},      {"", 0.0},
                 {"-", 0.0},             {"1.2.3", 0.0},    {"12-3", 0.0},    {"abc", 0.0},
                 {"inf", 0.0},           {"1e999", 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(Money::FromText(text), c.value);
        bool ok = false;
        const double general = text.trimmed().toDouble(&ok);
        if (ok && std::isfinite(general))
            EXPECT_EQ(Money::FromText(text), general);
    }
}
