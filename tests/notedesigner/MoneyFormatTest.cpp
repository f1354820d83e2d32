/*
 * Feeds texts to a money formatter as UTF-8 and compares what comes back. Bare numbers must come
 * out rounded, grouped and padded as the pattern says, while amounts with a currency sign or
 * commas, exponents, words and empty text must return unchanged.
 */
#include "MoneyFormat.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct MoneyCase {
    const char* pattern;
    const char* in;
    const char* out;
};

TEST(MoneyFormat, OnlyBareNumbersAreFormatted)
{
    // Halves round away from zero, so -999.995 gives -1,000.00 and 2.5 gives 3, while -0.004
    // rounds to zero and must lose its sign.
    const MoneyCase cases[] = {
        {"##,##0.00", "12.5", "12.50"},
        {"##,##0.00", "1234567.891", "1,234,567.89"},
        {"##,##0.00", "0.005", "0.01"},
        {"##,##0.00", "-0.004", "0.00"},
        {"##,##0.00", "-999.995", "-1,000.00"},
        {"##,##0.00", "99999.125", "99,999.13"},
        {"##,##0.00", "007", "7.00"},
        {"0.0000", "12.5", "12.5000"},
        {"0", "2.5", "3"},
        {"##,##0.00", "¥12.50", "¥12.50"},
        {"##,##0.00", "1,234.00", "1,234.00"},
        {"##,##0.00", "", ""},
        {"##,##0.00", "十二", "十二"},
        {"##,##0.00", "1e5", "1e5"},
    };
    for (const MoneyCase& c : cases) {
        MoneyFormat f;
        ASSERT_TRUE(f.setPattern(QString::fromUtf8(c.pattern))) << c.pattern;
        EXPECT_EQ(f.apply(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.pattern << " " << c.in;
    }
}

TEST(MoneyFormat, WithoutAPatternValuesPrintAsGiven)
{
    MoneyFormat f;
    EXPECT_FALSE(f.setPattern(QStringLiteral("abc")));
    EXPECT_EQ(f.apply(QStringLiteral("12.5")), QStringLiteral("12.5"));
}

}  // namespace
