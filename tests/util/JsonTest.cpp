/*
 * Checks what CUtil::ParseJsonData returns and logs for good, empty and malformed text, and how
 * CUtil::JsonText turns values back into a QString. Malformed text yields a null value and a log
 * entry instead of an exception. The tests that look at the log create their TempProgramFolder
 * before parsing, so that the entry lands where logText() reads it.
 */
#include "CUtil.h"
#include "TempProgramFolder.h"

#include <json/value.h>

#include <gtest/gtest.h>

namespace {

TEST(ParseJson, EmptyTextIsNullAndLogsNothing)
{
    TempProgramFolder folder;
    EXPECT_TRUE(CUtil::ParseJsonData(QString()).isNull());
    EXPECT_FALSE(folder.logText().contains(QLatin1String("JSON")));
}

TEST(ParseJson, ReadsObjectsWithStringsInTheSystemCodePage)
{
    const Json::Value v = CUtil::ParseJsonData(QStringLiteral("{\"a\":1,\"name\":\"钧衡簿\",\"list\":[true,2.5]}"));
    // Stops here if the text did not parse, since member access below needs an object or null.
    ASSERT_TRUE(v.isObject());
    EXPECT_TRUE(v["a"].isInt());
    EXPECT_EQ(v["a"].asInt(), 1);
    EXPECT_EQ(v["name"].asString(), std::string("\xbe\xfb\xba\xe2\xb2\xbe"));  // GBK bytes
    EXPECT_EQ(CUtil::JsonText(v["name"]), QStringLiteral("钧衡簿"));
    EXPECT_EQ(CUtil::JsonText(v["list"][1]), QStringLiteral("2.5"));
    // An array has no text of its own and a missing member reads as null; both give an empty
    // string.
    EXPECT_EQ(CUtil::JsonText(v["list"]), QString());
    EXPECT_EQ(CUtil::JsonText(v["missing"]), QString());
}

TEST(ParseJson, BadTextIsNullAndLogsTheErrorLines)
{
    TempProgramFolder folder;
    EXPECT_TRUE(CUtil::ParseJsonData(QStringLiteral("abc")).isNull());
    const QString log = folder.logText();
    EXPECT_EQ(log.count(QLatin1String("JSON ERROR BEGIN-----------------------")), 1);
    EXPECT_TRUE(log.contains(QLatin1String("message:Syntax error: value, object or array expected.")));
    EXPECT_TRUE(log.contains(QLatin1String("extra:")));
    EXPECT_TRUE(log.contains(QLatin1String("JSON ERROR END-----------------------")));
    EXPECT_TRUE(log.contains(QStringLiteral("CUtil::ParseJsonData: 数据格式不正确\r\nabc")));
}

TEST(ParseJson, LoggedRepliesAreCutTo200Characters)
{
    TempProgramFolder folder;
    const QString tail = QStringLiteral("SECRET-TAIL");
    // The closing quote and brace are missing, so parsing fails. The first 200 characters are the
    // 6 of the opening plus 194 x's, well before the tail.
    const QString reply = QStringLiteral("{\"k\":\"") + QString(300, QLatin1Char('x')) + tail;
    (void)CUtil::ParseJsonData(reply);
    const QString log = folder.logText();
    EXPECT_TRUE(log.contains(QStringLiteral("数据格式不正确\r\n") + reply.left(200)));
    EXPECT_FALSE(log.contains(tail));
}

TEST(ParseJson, ErrorsWithAnExtraPositionLogTheTextFromThere)
{
    TempProgramFolder folder;
    // A bad escape: the reader points its extra position into the string.
    (void)CUtil::ParseJsonData(QStringLiteral("{\"a\":\"\\uZZZZ\"}"));
    const QString log = folder.logText();
    EXPECT_TRUE(log.contains(QLatin1String("extra:"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QLatin1String("ZZZZ\"}"))) << log.toStdString();
}

TEST(ParseJson, DeepNestingIsRefusedWithoutACrash)
{
    TempProgramFolder folder;
    // Each bracket opens another level; a recursive reader without a depth limit would exhaust the
    // stack.
    EXPECT_TRUE(CUtil::ParseJsonData(QString(100000, QLatin1Char('['))).isNull());
}

}  // namespace
