// Amounts in capital numerals.
#include "CSysBLL.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct Case {
    double amount;
    const char* text;
};

TEST(Double2RMBTest, WritesAmountsInCapitalNumerals)
{
    // The zero sign stands for skipped places: 10.5 needs one because the ones place is 0, 1.5
    // does not. Amounts are rounded to two decimals, so 3.456 ends in 6 fen and 0.004 becomes
    // zero. As a double 1.005 lies slightly below its written value, yet it must round up to 1.01.
    // Infinity and NaN get the same text as amounts that are too large.
    const Case cases[] = {
        {1, "壹元整"},
        {10.5, "壹拾元零伍角"},
        {10.05, "壹拾元零伍分"},
        {1.05, "壹元零伍分"},
        {1.5, "壹元伍角"},
        {0.5, "伍角"},
        {101, "壹佰零壹元整"},
        {1010, "壹仟零壹拾元整"},
        {20000.2, "贰万元零贰角"},
        {110000, "壹拾壹万元整"},
        {1000500, "壹佰万零伍佰元整"},
        {1234567.89, "壹佰贰拾叁万肆仟伍佰陆拾柒元捌角玖分"},
        {120000000, "壹亿贰仟万元整"},
        {100010000, "壹亿零壹万元整"},
        {-5, "负伍元整"},
        {0, "零元整"},
        {-0.0, "零元整"},
        {0.01, "壹分"},
        {3.456, "叁元肆角陆分"},
        {100000, "壹拾万元整"},
        {100000001, "壹亿零壹元整"},
        {1000000000000, "壹万亿元整"},
        {12000000000000, "壹拾贰万亿元整"},
        {-1234.5, "负壹仟贰佰叁拾肆元伍角"},
        {1.005, "壹元零壹分"},
        {0.004, "零元整"},
        {1e17, "数值过大，不能转换"},
        {-2e17, "数值过大，不能转换"},
        {std::numeric_limits<double>::infinity(), "数值过大，不能转换"},
        {std::numeric_limits<double>::quiet_NaN(), "数值过大，不能转换"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSysBLL::Double2RMB(c.amount), QString::fromUtf8(c.text)) << c.amount;
}

}  // namespace
