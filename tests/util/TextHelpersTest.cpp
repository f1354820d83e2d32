#include "InputChecks.h"
#include "NumberText.h"
#include "SplitString.h"
#include "UnicodeEscapes.h"

#include <gtest/gtest.h>

namespace {

TEST(SplitString, KeepsEveryPieceIncludingEmptyOnes)
{
    struct {
        QString text;
        QChar delimiter;
        QStringList pieces;
    } cases[] = {
        {QStringLiteral("a|b"), QLatin1Char('|'), {QStringLiteral("a"), QStringLiteral("b")}},
        {QString(), QLatin1Char(','), {QString()}},
        {QStringLiteral("a,b,"), QLatin1Char(','), {QStringLiteral("a"), QStringLiteral("b"), QString()}},
        {QStringLiteral(",,"), QLatin1Char(','), {QString(), QString(), QString()}},
        {QStringLiteral("名称~规格"), QLatin1Char('~'), {QStringLiteral("名称"), QStringLiteral("规格")}},
        {QStringLiteral("abc"), QLatin1Char(','), {QStringLiteral("abc")}},
    };
    for (const auto& c : cases) {
        QStringList out{QStringLiteral("stale")};
        EXPECT_EQ(SplitString(c.text, c.delimiter, out), c.pieces.size()) << c.text.toStdString();
        EXPECT_EQ(out, c.pieces);
    }
}

TEST(Money, ParseStripsSignsAndSeparators)
{
    QString text = QStringLiteral("￥1,234.50");
    double value = -1;
    EXPECT_EQ(ParseMoney(text, value), 1);
    EXPECT_DOUBLE_EQ(value, 1234.5);
    EXPECT_EQ(text, QStringLiteral("1234.50"));
    text.clear();
    ParseMoney(text, value);
    EXPECT_DOUBLE_EQ(value, 0.0);
    text = QStringLiteral("$-2,000");
    ParseMoney(text, value);
    EXPECT_DOUBLE_EQ(value, -2000.0);
    QString s = QStringLiteral("$1,2￥3");
    StripCurrencySign(s);
    EXPECT_EQ(s, QStringLiteral("123"));
}

TEST(Numbers, FormatAndRead)
{
    EXPECT_EQ(FormatDecimal(3.14159, 2), QStringLiteral("3.14"));
    EXPECT_EQ(FormatDecimal(3.14159, 0), QStringLiteral("3"));
    EXPECT_EQ(FormatDecimal(2.675, 2), QStringLiteral("2.67"));  // stored just below 2.675
    EXPECT_EQ(FormatDecimal(-0.5, 3), QStringLiteral("-0.500"));
    struct {
        QString text;
        double value;
    } cases[] = {{QStringLiteral("12.5"), 12.5}, {QStringLiteral("  -3abc"), -3},  {QStringLiteral("+7"), 7},
                 {QStringLiteral("abc"), 0},     {QString(), 0},                    {QStringLiteral("1e3x"), 1000},
                 {QStringLiteral("--1"), 0},     {QStringLiteral("0.25元"), 0.25}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(StringToDouble(c.text), c.value) << c.text.toStdString();
}

TEST(InputChecks, NumbersAndPhones)
{
    for (const char* yes : {"12.5", "-3", "-", ".", "1.", "007"})
        EXPECT_TRUE(IsNumeric(QLatin1String(yes))) << yes;
    for (const QString& no : {QStringLiteral("1.2.3"), QStringLiteral("1e5"), QString(), QStringLiteral("1中"),
                              QStringLiteral("--1"), QStringLiteral("1-")})
        EXPECT_FALSE(IsNumeric(no)) << no.toStdString();
    EXPECT_TRUE(IsDecimalNumber(QStringLiteral("-0.5")));

    EXPECT_FALSE(IsNumberString(QStringLiteral("1234")));
    EXPECT_TRUE(IsNumberString(QStringLiteral("12345")));
    EXPECT_FALSE(IsNumberString(QStringLiteral("1234a")));

    EXPECT_TRUE(IsMobilePhone(QStringLiteral("13800138000")));
    EXPECT_TRUE(IsMobilePhone(QStringLiteral("19999999999")));
    for (const char* no : {"23800138000", "1380013800", "1380013800a", "", "138001380001"})
        EXPECT_FALSE(IsMobilePhone(QLatin1String(no))) << no;
}

TEST(InputChecks, Email)
{
    for (const char* yes : {"ab@cd.efg", "a_b-c@x.y.z", "1@a.b.c.d"})
        EXPECT_TRUE(IsValidEmail(QLatin1String(yes))) << yes;
    for (const char* no : {"ab@cdefg",    // no dot after the at sign
                           "ab@c@d.efg",  // two at signs
                           "ab@.cdefg",   // dot right after the at sign
                           "ab.@cd.efg",  // dot right before it
                           "ab@cd.efg.",  // ends in a dot
                           "ab@c.d.e.f.g",  // four dots after the at sign
                           "a@b.",        "_ab@cd.ef", "ab cd@ef.gh", "a@b", ""})
        EXPECT_FALSE(IsValidEmail(QLatin1String(no))) << no;
    EXPECT_FALSE(IsValidEmail(QStringLiteral("张三@cd.efg")));
    EXPECT_TRUE(IsEmailChar(QLatin1Char('_')));
    EXPECT_FALSE(IsEmailChar(QLatin1Char('+')));
    EXPECT_TRUE(IsDigitChar(QLatin1Char('7')));
    EXPECT_FALSE(IsDigitChar(QChar(0xFF17)));  // full-width 7
}

TEST(UnicodeEscapes, DecodeAndHex)
{
    EXPECT_EQ(DecodeUnicodeEscapes(QStringLiteral("\\u4e2d\\u6587ab")), QStringLiteral("中文ab"));
    EXPECT_EQ(DecodeUnicodeEscapes(QStringLiteral("{\"m\":\"\\u6210\\u529F\"}")), QStringLiteral("{\"m\":\"成功\"}"));
    EXPECT_EQ(DecodeUnicodeEscapes(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(DecodeUnicodeEscapes(QStringLiteral("已有中文\\u0041")), QStringLiteral("已有中文A"));
    EXPECT_EQ(DecodeUnicodeEscapes(QStringLiteral("x\\u4e")), QStringLiteral("xN"));  // cut short at the end
    EXPECT_EQ(DecodeUnicodeEscapes(QString()), QString());

    EXPECT_EQ(HexToInt(QStringLiteral("ff"), 2), 255);
    EXPECT_EQ(HexToInt(QStringLiteral("1G"), 2), 16);
    EXPECT_EQ(HexToInt(QStringLiteral("x4E2D"), 4), 0x4E2D);
    EXPECT_EQ(HexToInt(QStringLiteral("f"), 4), 15);
}

}  // namespace
