// The proxy client: requests as sent, and the check every reply gets.
#include "NetStoreFixture.h"
#include "StoreProxy.h"
#include "StoreUi.h"

#include <gtest/gtest.h>

namespace {

using Outcome = CStoreProxy::Outcome;
using StoreProxyTest = NetStoreFixture;

TEST_F(StoreProxyTest, EveryValueIsSentPercentEncoded)
{
    const CStoreProxy client;
    EXPECT_EQ(client.Base(), proxy.base());
    // The & and = inside the value become %26 and %3D; only the = after twaccount stays a
    // separator.
    EXPECT_EQ(client.Url(CStoreProxy::kAuth, {QStringLiteral("a&b=c")}),
              proxy.base() + QStringLiteral("/ec/auth?twaccount=a%26b%3Dc"));
    // Plain tokens read the same.
    EXPECT_EQ(client.Url(CStoreProxy::kItemsOnSale, {QStringLiteral("acc1"), QStringLiteral("2"), QStringLiteral("5"),
                                                     QString(), QString()}),
              proxy.base() + QStringLiteral("/ec/taobao/items/onsale/get?twaccount=acc1&format=json&page_no=2"
                                            "&page_size=5&caller=jhb&start_modified=&end_modified=&needsku=1"));
    // The reply is registered before the request, because Request returns the checked answer
    // directly.
    reply("/ec/taobao/shop/get", R"({"shop_get_response":{"nick":"n"}})");
    const CStoreProxy::Reply r = client.Request(CStoreProxy::kShopGet, {QStringLiteral("店&x=1")}, "shop_get_response");
    EXPECT_TRUE(r.ok());
    const auto sent = proxy.requests("/ec/taobao/shop/get");
    ASSERT_EQ(sent.size(), 1u);
    // The proxy sees the decoded value, so encoding and decoding give back the same text, Chinese
    // characters included.
    EXPECT_EQ(sent[0].params.find("twaccount")->second, "店&x=1");
    // Unencoded, the text after the & would have arrived as a parameter x with the value 1.
    EXPECT_EQ(sent[0].params.count("x"), 0u);
    EXPECT_EQ(sent[0].params.find("caller")->second, "jhb");
}

// Check works on the body text alone, so no proxy reply is set up here. An error-message is looked
// for before the expected shop_get_response.
TEST_F(StoreProxyTest, RepliesAreCheckedInOrder)
{
    struct Case {
        std::string body;
        Outcome outcome;
        QString message;
        QString code;
    };
    // Only the exact code "-1" means an expired login; "-1 " with a trailing space is an ordinary
    // proxy error. A missing message or code stays empty and does not change the outcome.
    const Case cases[] = {
        {"Offline", Outcome::Unusable, {}, {}},
        {"Error", Outcome::Unusable, {}, {}},
        {"", Outcome::Unusable, {}, {}},
        {R"({"error-message":{"message":"x","code":"-1"}})", Outcome::LoginExpired, QStringLiteral("x"),
         QStringLiteral("-1")},
        {R"({"error-message":{"message":"限流","code":"7"}})", Outcome::ProxyError, QStringLiteral("限流"),
         QStringLiteral("7")},
        {R"({"error-message":{"message":"m","code":"-1 "}})", Outcome::ProxyError, QStringLiteral("m"),
         QStringLiteral("-1 ")},
        {R"({"error-message":{"code":"3"}})", Outcome::ProxyError, {}, QStringLiteral("3")},
        {R"({"error-message":{"message":"only"}})", Outcome::ProxyError, QStringLiteral("only"), {}},
        {R"({"foo":1})", Outcome::Unreadable, {}, {}},
        {R"({"shop_get_response":{"nick":"n"}})", Outcome::Ok, {}, {}},
    };
    // The body is streamed after each check to tell which case failed.
    for (const Case& c : cases) {
        const CStoreProxy::Reply r = CStoreProxy::Check(QStringLiteral("u"), QString::fromStdString(c.body),
                                                        "shop_get_response");
        EXPECT_EQ(int(r.outcome), int(c.outcome)) << c.body;
        EXPECT_EQ(r.message, c.message) << c.body;
        EXPECT_EQ(r.code, c.code) << c.body;
    }
}

// A proxy error uses its own message as both title and text, while an expired login and an
// unreadable reply use the fixed store texts.
TEST_F(StoreProxyTest, FailureMessages)
{
    struct Case {
        std::string body;
        QString title;
        QString text;
    };
    const Case cases[] = {
        {R"({"error-message":{"message":"x","code":"-1"}})", StoreTexts::kTitle, StoreTexts::kLoginExpired},
        {R"({"error-message":{"message":"限流","code":"7"}})", QStringLiteral("限流"), QStringLiteral("限流")},
        {R"({"error-message":{"message":"m","code":"-1 "}})", QStringLiteral("m"), QStringLiteral("m")},
        {R"({"error-message":{"code":"3"}})", QString(), QString()},
        {R"({"foo":1})", StoreTexts::kTitle, StoreTexts::kUnreadable},
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        ShowReplyFailure(CStoreProxy::Check(QString(), QString::fromStdString(c.body), "shop_get_response"));
        // A box is expected even for the error without a message; its title and text are then both
        // empty.
        ASSERT_EQ(boxes.shown.size(), 1) << c.body;
        EXPECT_EQ(boxes.shown[0].caption, c.title) << c.body;
        EXPECT_EQ(boxes.shown[0].text, c.text) << c.body;
        EXPECT_EQ(boxes.shown[0].iconStyle, 64);
    }
    // An Unusable reply is passed over by ShowReplyFailure, so the list must stay empty.
    boxes.shown.clear();
    ShowReplyFailure(CStoreProxy::Check(QString(), QStringLiteral("Offline"), "shop_get_response"));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// Only http and https pass; a bare path has no scheme and fails like file and javascript.
TEST_F(StoreProxyTest, OnlyWebAddressesCount)
{
    EXPECT_TRUE(CStoreProxy::IsWebAddress(QStringLiteral("https://auth.example.com/x?y=1")));
    EXPECT_TRUE(CStoreProxy::IsWebAddress(QStringLiteral("http://127.0.0.1/auth")));
    EXPECT_FALSE(CStoreProxy::IsWebAddress(QStringLiteral("file:///bin/sh")));
    EXPECT_FALSE(CStoreProxy::IsWebAddress(QStringLiteral("/bin/sh")));
    EXPECT_FALSE(CStoreProxy::IsWebAddress(QStringLiteral("javascript:alert(1)")));
}

}  // namespace
