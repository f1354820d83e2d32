/*
 * Checks the text helpers of CUtil: URL encoding, conversion between QString, GBK and UTF-8,
 * Base64 text, cutting out a quoted value, character checks, replacement of signs, and the program
 * folder. Most are plain calls with fixed inputs and expected results. GetSafeString changes its
 * argument in place, and GetAppPath follows the environment variable QV_HOME, so its test sets
 * that and puts it back.
 */
#include "CUtil.h"
#include "TempProgramFolder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

struct UrlCase {
    QByteArray bytes;
    const char* encoded;
};

TEST(UrlEncode, KeepsOnlyLettersAndDigitsAndTurnsBlanksIntoPlus)
{
    // Stricter than the usual URL rules: even the signs - _ . ~ are escaped. The case with a zero
    // byte passes its length explicitly, because a plain literal would end at that byte.
    const UrlCase cases[] = {
        {"a b", "a+b"},
        {"-_.~", "%2D%5F%2E%7E"},
        {"+%&=*/", "%2B%25%26%3D%2A%2F"},
        {QString::fromUtf8("中").toUtf8(), "%E4%B8%AD"},
        {QByteArray("\x00\x7f", 2), "%00%7F"},
        {"Az09", "Az09"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CUtil::UrlEncode(c.bytes), QByteArray(c.encoded)) << c.encoded;
        EXPECT_EQ(CUtil::UrlEncodeString(c.bytes), QLatin1String(c.encoded));
    }
}

TEST(UrlEncode, AnsiFormUsesTheSystemCodePage)
{
    EXPECT_EQ(CUtil::UrlEncodeAnsi(QStringLiteral("A 1")), QLatin1String("A+1"));
    // The same character gives two GBK bytes here, but the three UTF-8 bytes %E4%B8%AD in the test
    // above, so the receiver must expect the right one.
    EXPECT_EQ(CUtil::UrlEncodeAnsi(QStringLiteral("中")), QLatin1String("%D6%D0"));
}

TEST(Encodings, ConvertThroughGbk)
{
    EXPECT_EQ(CUtil::GetAnsiLength(QString()), 0);
    EXPECT_EQ(CUtil::GetAnsiLength(QStringLiteral("中a")), 3);
    // The literal is split because 'a' is a hex digit and would otherwise be read as part of the
    // \xd0 escape.
    EXPECT_EQ(CUtil::UnicodeToAnsi(QStringLiteral("中a")), QByteArray("\xd6\xd0" "a"));
    // Six bytes go in, but the text ends at the zero byte in fourth place, so "zz" does not
    // appear.
    EXPECT_EQ(CUtil::AnsiToUnicode(QByteArray("\xd6\xd0" "a\0zz", 6)), QStringLiteral("中a"));
    EXPECT_EQ(CStringToStdString(QStringLiteral("文")), QByteArray("\xce\xc4"));
    EXPECT_EQ(CUtil::UnicodeToUtf8(QStringLiteral("中")), QByteArray("\xe4\xb8\xad"));
    EXPECT_TRUE(CUtil::UnicodeToUtf8(QString()).isEmpty());
}

TEST(Encodings, Base64DecodeStringReadsTheBytesAsGbk)
{
    const QString gbkOfChinese = QStringLiteral("1tDOxA==");  // Base64 of the GBK bytes of 中文
    EXPECT_EQ(CUtil::Base64DecodeString(gbkOfChinese, 8), QStringLiteral("中文"));
    // Padding and a carriage return at the end change nothing.
    EXPECT_EQ(CUtil::Base64DecodeString(QStringLiteral("YWJj\r"), 5), QStringLiteral("abc"));
    EXPECT_EQ(CUtil::Base64DecodeString(QStringLiteral("YWI="), 4), QStringLiteral("ab"));
    // The length limits the input; a length beyond it adds nothing.
    EXPECT_EQ(CUtil::Base64DecodeString(QStringLiteral("YWJjZGVm"), 4), QStringLiteral("abc"));
    EXPECT_EQ(CUtil::Base64DecodeString(QStringLiteral("YWJj"), 400), QStringLiteral("abc"));
    // Decoded bytes end at the first zero byte.
    EXPECT_EQ(CUtil::Base64DecodeString(QStringLiteral("YQBi"), 4), QStringLiteral("a"));
}

TEST(GetMidString, ReadsTheQuotedValueAfterAnchorAndKey)
{
    const QString key = QStringLiteral("VALUE=\"");
    // Both elements hold the key, so the anchor decides: the key is looked for behind it, and the
    // value runs to the next quote. With the anchor loginResult the earlier "9" is passed over and
    // "ok" is found.
    const QString src = QStringLiteral("<x name=\"checkTime\" VALUE=\"9\"/><x name=\"loginResult\" VALUE=\"ok\"/>");
    struct {
        QString source, anchor;
        QString expected;
    } cases[] = {
        {src, QStringLiteral("loginResult"), QStringLiteral("ok")},
        {src, QStringLiteral("checkTime"), QStringLiteral("9")},
        {src, QStringLiteral("ssoToken"), QString()},                                    // no anchor
        {QStringLiteral("loginResult VALUE=ok"), QStringLiteral("loginResult"), QString()},  // no key
        {QStringLiteral("loginResult VALUE=\"ok"), QStringLiteral("loginResult"), QString()},  // no closing quote
    };
    for (const auto& c : cases)
        EXPECT_EQ(CUtil::GetMidString(c.source, c.anchor, key), c.expected) << c.anchor.toStdString();
}

TEST(IsAlphaNumeric, AcceptsOnlyAsciiLettersAndDigits)
{
    EXPECT_TRUE(CUtil::IsAlphaNumeric(QStringLiteral("ab12")));
    // Empty text passes, so a caller that needs at least one character has to check for that
    // separately.
    EXPECT_TRUE(CUtil::IsAlphaNumeric(QString()));
    EXPECT_FALSE(CUtil::IsAlphaNumeric(QStringLiteral("ab-1")));
    EXPECT_FALSE(CUtil::IsAlphaNumeric(QStringLiteral("中")));
    EXPECT_FALSE(CUtil::IsAlphaNumeric(QStringLiteral("ａ")));  // full-width letter
}

TEST(GetSafeString, ReplacesTheSignsInOrder)
{
    // Single signs become '*' or their full-width form, and the pairs …… and —— become one '*'
    // each. The ideographic space inside and the blanks at both ends disappear.
    QString text = QStringLiteral("  a'b‘c|d~e%f^g……h——i,j\u3000k  ");
    CUtil::GetSafeString(text);
    EXPECT_EQ(text, QStringLiteral("a*b*c｜d*e％f*g*h*i，jk"));
    // A single … or — is half of such a pair and stays, as do double quotes, backslash and
    // semicolon.
    QString kept = QStringLiteral("\"\\;…—");
    CUtil::GetSafeString(kept);
    EXPECT_EQ(kept, QStringLiteral("\"\\;…—"));
}

TEST(GetAppPath, IsTheProgramFolderWithoutTrailingSeparator)
{
    TempProgramFolder folder;
    // The backslash is meant as part of the folder name, so that the form with true has something
    // to double.
    const QString sub = folder.file(QStringLiteral("a b\\c"));
    ASSERT_TRUE(QDir().mkpath(sub));
    // The environment belongs to the whole process, so later tests would see the changed value.
    // Only EXPECT checks stand between the change and the restore, and they do not leave the test
    // early.
    const QByteArray old = qgetenv("QV_HOME");
    qputenv("QV_HOME", sub.toLocal8Bit());
    EXPECT_EQ(CUtil::GetAppPath(), sub);
    EXPECT_EQ(CUtil::GetAppPath(true), folder.path() + QStringLiteral("a b\\\\c"));
    qputenv("QV_HOME", old);
}

}  // namespace
