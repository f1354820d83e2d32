#include "InputChecks.h"
#include "NumberText.h"
#include "SplitString.h"
#include "UnicodeEscapes.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(SplitString, KeepsEveryPieceIncludingEmptyOnes)
{
    // The number of pieces is the number of delimiters plus one, so an empty text still gives one
    // empty piece.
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
        // Filled beforehand to show that the output list is replaced, not appended to.
        QStringList out{QStringLiteral("stale")};
        EXPECT_EQ(SplitString(c.text, c.delimiter, out), c.pieces.size()) << c.text.toStdString();
        EXPECT_EQ(out, c.pieces);
    }
}

TEST(Money, ParseStripsSignsAndSeparators)
{
    QString text = QStringLiteral("￥1,234.50");
    double value = -1;
    // ParseMoney also rewrites its text argument: the currency sign and the comma are gone
    // afterwards, while the trailing zero stays.
    EXPECT_EQ(ParseMoney(text, value), 1);
    EXPECT_DOUBLE_EQ(value, 1234.5);
    EXPECT_EQ(text, QStringLiteral("1234.50"));
    text.clear();
    // Empty text sets the value to 0 instead of leaving the earlier 1234.5 in place.
    ParseMoney(text, value);
    EXPECT_DOUBLE_EQ(value, 0.0);
    text = QStringLiteral("$-2,000");
    ParseMoney(text, value);
    EXPECT_DOUBLE_EQ(value, -2000.0);
    // Signs and commas are removed wherever they stand, not just at the front.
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
    // The longest number at the start counts and the rest is ignored: "1e3x" gives 1000. Leading
    // blanks are skipped, and text that does not start with a number gives 0.
    struct {
        QString text;
        double value;
    } cases[] = {{QStringLiteral("12.5"), 12.5}, {QStringLiteral("  -3abc"), -3},  {QStringLiteral("+7"), 7},
                 {QStringLiteral("abc"), 0},     {QString(), 0},                    {QStringLiteral("1e3x"), 1000},
                 {QStringLiteral("--1"), 0},     {QStringLiteral("0.25元"), 0.25}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(StringToDouble(c.text), c.value) << c.text.toStdString();
}

TEST(Numbers, FormatDecimalGivesTheTextOfAsprintfForOddValues)
{
    // Halves stored just below or exactly (these round away from zero),
    // negative zero and tiny negatives, huge and tiny magnitudes, and the
    // limits of the decimals.
    const double values[] = {0.0,     -0.0,    2.675,   -2.675,  1.005,   0.125,   0.375,    -0.125,  0.015,
                             -0.004,  -0.005,  0.5,     1.5,     2.5,     -2.5,    1e15,     -1e20,   1e300,
                             -1e-300, 4.9e-324, 123456789.987654321,   99999999999999.995,    1.0 / 3,
                             -2.0 / 3, 0.1,    12345678.125,           9007199254740993.0,    1.7976931348623157e308};
    for (const double value : values) {
        for (const int decimals : {0, 1, 2, 3, 4, 8, 12, 17, 40, 41, 60}) {
            EXPECT_EQ(FormatDecimal(value, decimals), QString::asprintf("%0.*f", decimals, value))
                << value << " with " << decimals;
        }
        // Negative decimals count as 0. The expected text is made with 0 as well, because printf
        // treats a negative precision as if none were given and would print six decimals.
        EXPECT_EQ(FormatDecimal(value, -3), QString::asprintf("%0.*f", 0, value)) << value;
    }
    // Dense halves and near-halves at every place.
    for (int i = -3000; i <= 3000; ++i)
        for (const double value : {i / 8.0, i / 1024.0, i * 0.005, i * 1.25e-5, i * 1e10 + 0.5})
            for (const int decimals : {0, 1, 2, 3, 4, 6})
                EXPECT_EQ(FormatDecimal(value, decimals), QString::asprintf("%0.*f", decimals, value))
                    << value << " with " << decimals;
    // These have no digits to round, so their expected text is taken from asprintf too.
    for (const double value : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(FormatDecimal(value, 2), QString::asprintf("%0.*f", 2, value));
}

TEST(InputChecks, NumbersAndPhones)
{
    // The check concerns the form only: a minus at the front, digits and at most one dot. "-" and
    // "." therefore pass without a single digit, and a caller must not rely on there being a
    // value.
    for (const char* yes : {"12.5", "-3", "-", ".", "1.", "007"})
        EXPECT_TRUE(IsNumeric(QLatin1String(yes))) << yes;
    for (const QString& no : {QStringLiteral("1.2.3"), QStringLiteral("1e5"), QString(), QStringLiteral("1中"),
                              QStringLiteral("--1"), QStringLiteral("1-")})
        EXPECT_FALSE(IsNumeric(no)) << no.toStdString();
    EXPECT_TRUE(IsDecimalNumber(QStringLiteral("-0.5")));

    // At least five characters are needed, all of them digits: "1234" is too short, and "1234a" is
    // long enough but holds a letter.
    EXPECT_FALSE(IsNumberString(QStringLiteral("1234")));
    EXPECT_TRUE(IsNumberString(QStringLiteral("12345")));
    EXPECT_FALSE(IsNumberString(QStringLiteral("1234a")));

    // Eleven digits beginning with 1; the refused ones start with 2, have ten or twelve
    // characters, hold a letter or are empty.
    EXPECT_TRUE(IsMobilePhone(QStringLiteral("13800138000")));
    EXPECT_TRUE(IsMobilePhone(QStringLiteral("19999999999")));
    for (const char* no : {"23800138000", "1380013800", "1380013800a", "", "138001380001"})
        EXPECT_FALSE(IsMobilePhone(QLatin1String(no))) << no;
}

TEST(InputChecks, Email)
{
    // Up to three dots may follow the at sign, as in the last of these; the list below refuses
    // four.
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
    // QChar::isDigit would accept this character, so the helper must compare with the ASCII
    // digits.
    EXPECT_FALSE(IsDigitChar(QChar(0xFF17)));  // full-width 7
}

TEST(UnicodeEscapes, DecodeAndHex)
{
    EXPECT_EQ(DecodeUnicodeEscapes(QStringLiteral("\\u4e2d\\u6587ab")), QStringLiteral("中文ab"));
    // Hex digits are read in either case, and the text around the escapes, quotes included, stays
    // as it is.
    EXPECT_EQ(DecodeUnicodeEscapes(QStringLiteral("{\"m\":\"\\u6210\\u529F\"}")), QStringLiteral("{\"m\":\"成功\"}"));
    EXPECT_EQ(DecodeUnicodeEscapes(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(DecodeUnicodeEscapes(QStringLiteral("已有中文\\u0041")), QStringLiteral("已有中文A"));
    // The two digits that are left are still decoded: 0x4E is "N".
    EXPECT_EQ(DecodeUnicodeEscapes(QStringLiteral("x\\u4e")), QStringLiteral("xN"));  // cut short at the end
    EXPECT_EQ(DecodeUnicodeEscapes(QString()), QString());

    EXPECT_EQ(HexToInt(QStringLiteral("ff"), 2), 255);
    // A character that is no hex digit counts as 0 but keeps its place: 1 * 16 + 0 = 16.
    EXPECT_EQ(HexToInt(QStringLiteral("1G"), 2), 16);
    // The leading x is not counted among the four digits.
    EXPECT_EQ(HexToInt(QStringLiteral("x4E2D"), 4), 0x4E2D);
    // Text shorter than the requested length is read as far as it goes.
    EXPECT_EQ(HexToInt(QStringLiteral("f"), 4), 15);
}

}  // namespace
