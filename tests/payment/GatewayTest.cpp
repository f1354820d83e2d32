// The gateway's four requests: the bodies byte for byte, the reading of
// every reply code, and what an unreachable or unconfigured gateway gives.
#include "GatewayFixture.h"

#include <AlipayGateway.h>
#include <AlipayReply.h>
#include <IniFile.h>

#include <gtest/gtest.h>

namespace {

class Gateway : public GatewayFixture {
protected:
    // The fixed clock puts 2012-05-06 10:00:00 into create_date, which keeps the bodies and their
    // signatures the same from run to run.
    [[nodiscard]] AlipayGateway Make() const
    {
        return AlipayGateway(hosts(), QStringLiteral("0A1B-22"), [] { return FixedNow(); });
    }
};

// The parameters stand in name order, with sign_type and sign appended after them. Escaping
// differs by field: the account x.y-z is sent as x%2Ey%2Dz, while the blank and colons of
// create_date and the dot of the amount 12.00 stay as they are. The bool of BindAccountBody
// chooses type=1 or type=2, and the empty fourth argument of the payment leaves no parameter
// behind.
TEST_F(Gateway, BodiesAreSignedOverThePlainValuesAndSentAsTheGatewayReadsThem)
{
    const AlipayGateway g = Make();
    const std::pair<QByteArray, const char*> cases[] = {
        {g.QueryBindUserBody(),
         "_input_charset=utf-8&create_date=2012-05-06 10:00:00&machine_id=0A1B-22&partner=2088000000000001"
         "&service=mobile.barcodeprod.user&type=3&type_code=JHB00000000000000000000001"
         "&sign_type=MD5&sign=750fd07da8009b3c0e059a69a4012d36"},
        {g.BindAccountBody(QStringLiteral("x.y-z"), QStringLiteral("1234"), true),
         "_input_charset=utf-8&account=x%2Ey%2Dz&create_date=2012-05-06 10:00:00&machine_id=0A1B-22&mobile=1234"
         "&partner=2088000000000001&service=mobile.barcodeprod.user&shop_name=x%2Ey%2Dz&type=1"
         "&type_code=JHB00000000000000000000001&sign_type=MD5&sign=1f61e22f202290e9ab0eb24c0e9266c6"},
        {g.BindAccountBody(QString(), QStringLiteral("1234"), false),
         "_input_charset=utf-8&create_date=2012-05-06 10:00:00&machine_id=0A1B-22&mobile=1234"
         "&partner=2088000000000001&service=mobile.barcodeprod.user&type=2"
         "&type_code=JHB00000000000000000000001&sign_type=MD5&sign=bf1f50932ab6ec447117887a67008530"},
        {g.PayByBarcodeBody(QStringLiteral("286012345678901234"), QStringLiteral("12.00"),
                            QStringLiteral("jhb_20120506100000"), QString(), QStringLiteral("shop01")),
         "_input_charset=utf-8&amount=12.00&barcode=286012345678901234&create_date=2012-05-06 10:00:00"
         "&machine_id=0A1B-22&out_order_no=jhb_20120506100000&partner=2088000000000001"
         "&service=mobile.barcodeprod.pay&shop_name=shop01&type_code=JHB00000000000000000000001"
         "&sign_type=MD5&sign=eb2f81d5e5a8346e628ce4ec23742661"},
    };
    for (const auto& [body, expected] : cases)
        EXPECT_EQ(body.toStdString(), std::string(expected));
}

TEST_F(Gateway, TheQueryIsLoggedWithoutTheKeyAndTheKeyIsNeverSent)
{
    QString account = QStringLiteral("kept");
    QString mobile;
    EXPECT_EQ(Make().QueryBindUser(account, mobile), 0);
    const QString log = folder.logText();
    // A second gateway can rebuild the logged body exactly, since the time is fixed and the values
    // are unchanged.
    EXPECT_TRUE(log.contains(QStringLiteral("查询接口参数：") + QString::fromLatin1(Make().QueryBindUserBody())));
    EXPECT_FALSE(log.contains(QString::fromLatin1(kKey)));
    const auto sent = server.requests(kPath);
    // Stops the test here on a wrong count, because the next lines index the first request.
    ASSERT_EQ(sent.size(), 1u);
    // The target ends in a bare question mark: the values travel in the body, not in the URL.
    EXPECT_EQ(sent[0].target, "/cooperate/gateway.do?");
    EXPECT_EQ(sent[0].body.find(kKey), std::string::npos);
    // An answer without the success flag leaves the outputs alone.
    EXPECT_EQ(account, QStringLiteral("kept"));
}

// Runs a table of canned replies through the four requests. The same reply can mean different
// things to different requests, so a case names the request as well as the text and the expected
// result.
TEST_F(Gateway, EveryReplyCodeIsReadFromItsOwnElement)
{
    enum Op { Bind, Pay, Query, User };
    struct Case {
        Op op;
        std::string reply;
        int expected;
    };
    // The success flag outranks an error code: T with ERROR_ACCOUNT still binds and gives 1. A
    // document cut off before its closing tag counts as no answer, even with T in it. A trade
    // query that succeeds without a trade_status gives 1, but with WAIT_BUYER_PAY it gives -1. A
    // bound user needs both an account and state 1; with either missing or different the result is
    // 0.
    std::vector<Case> cases = {
        {Bind, GatewayReply(true), 1},
        {Bind, GatewayReply(true, "ERROR_ACCOUNT"), 1},
        {Bind, "", 0},
        {Bind, "<alipay><is_success>T</is_success>", 0},
        {Bind, GatewayReply(false, "SOMETHING_NEW"), 0},
        // An echoed "T" or code name elsewhere decides nothing.
        {Bind, GatewayReply(false, "ERROR_SYSTEM", {{"account", "T"}}), -2},
        {Bind, GatewayReply(false, {}, {{"account", "ERROR_ACCOUNT"}}), 0},
        {Pay, GatewayReply(true), 1},
        {Pay, GatewayReply(false, {}, {{"result_code", "ERROR_BALANCE"}}), -5},
        {Pay, GatewayReply(false, "BLAH", {{"account", "T"}}), 0},
        {Query, GatewayReply(true), 1},
        {Query, GatewayReply(true, {}, {{"trade_status", "TRADE_SUCCESS"}}), 1},
        {Query, GatewayReply(true, {}, {{"trade_status", "TRADE_FINISHED"}}), 1},
        {Query, GatewayReply(true, {}, {{"trade_status", "WAIT_BUYER_PAY"}}), -1},
        {Query, GatewayReply(true, {}, {{"trade_status", "TRADE_CLOSED"}}), -1},
        {Query, GatewayReply(false, "TRADE_NOT_EXIST", {{"out_order_no", "T"}}), -1},
        {Query, "garbage", -1},
        {User, GatewayReply(true, {}, {{"account", "a@b.cn"}, {"mobile", "1234"}, {"state", "1"}}), 1},
        {User, GatewayReply(true, {}, {{"account", "a@b.cn"}, {"state", "2"}}), 0},
        {User, GatewayReply(true, {}, {{"state", "1"}}), 0},
        {User, GatewayReply(false, {}, {{"account", "a@b.cn"}, {"state", "T"}}), 0},
    };
    // The spelling of the codes matters, ERROR_EXECPTION_USER included: a code the reader does not
    // know gives 0, as SOMETHING_NEW does above, and not -6.
    const std::pair<const char*, int> bindCodes[] = {{"ERROR_ACCOUNT", -1}, {"ERROR_SYSTEM", -2},
                                                     {"ERROR_WAIT", -3}, {"ERROR_EXCEPTION_MOBILE", -4},
                                                     {"ERROR_USER_FREEZE", -5}, {"ERROR_EXECPTION_USER", -6}};
    for (const auto& [code, result] : bindCodes)
        cases.push_back({Bind, GatewayReply(false, code), result});
    // Numbers belong to their request: -5 is ERROR_BALANCE here but ERROR_USER_FREEZE for binding.
    // ERROR_TIMEOUT gives 0, the same as the unknown code BLAH, so a caller cannot tell the two
    // apart by the result.
    const std::pair<const char*, int> payCodes[] = {
        {"ERROR_TIMEOUT", 0},  {"ERROR_REQUEST", -1}, {"ERROR_SYSTEM", -2},          {"ERROR_WAIT", -3},
        {"ERROR_MOBILE", -4},  {"ERROR_BALANCE", -5}, {"ERROR_OVER_MAX_TOTAL", -6}, {"barcodeUnknown", -7},
        {"TRADE_OVER_TIME", -8}};
    for (const auto& [code, result] : payCodes)
        cases.push_back({Pay, GatewayReply(false, code), result});

    const AlipayGateway g = Make();
    for (const Case& c : cases) {
        // Setting the reply for all three services spares a case from knowing which service its
        // request goes to. Fallback overwrites, so nothing of the previous case remains, and the
        // queues stay empty, since a queued reply would be served first.
        Fallback(kUser, c.reply);
        Fallback(kPay, c.reply);
        Fallback(kQuery, c.reply);
        // Fresh outputs for each case, so that values read from an earlier reply cannot carry
        // over.
        QString a;
        QString m;
        QString trade;
        int got = 0;
        switch (c.op) {
        case Bind:
            got = g.BindAccount(QStringLiteral("a@b.cn"), QStringLiteral("1234"), true);
            break;
        case Pay:
            got = g.PayByBarcode(QStringLiteral("1"), QStringLiteral("1.00"), QStringLiteral("jhb_1"), QString(),
                                 QStringLiteral("s"), trade);
            break;
        case Query:
            got = g.QueryTrade(QString(), QStringLiteral("jhb_1"));
            break;
        case User:
            got = g.QueryBindUser(a, m);
            break;
        }
        // The operation prints as its enum number, from 0 for Bind to 3 for User.
        EXPECT_EQ(got, c.expected) << c.op << " " << c.reply;
    }
}

TEST_F(Gateway, UnreachableOrUnconfiguredGatewaysGiveNoAnswer)
{
    // A port nobody listens on.
    ASSERT_TRUE(IniFile::writeString(ini(), QStringLiteral("Server"), QStringLiteral("AlipayGatewayHost"),
                                     QStringLiteral("127.0.0.1:1")));
    // The true pass must come first: the second pass blanks the key in the ini and nothing
    // restores it. The host stays unreachable in both passes.
    for (bool configured : {true, false}) {
        if (!configured) {
            ASSERT_TRUE(IniFile::writeString(ini(), QStringLiteral("Server"), QStringLiteral("AlipaySignKey"), {}));
        }
        const AlipayGateway g = Make();
        EXPECT_EQ(g.IsConfigured(), configured);
        QString account = QStringLiteral("kept");
        QString mobile = QStringLiteral("kept");
        QString trade;
        EXPECT_EQ(g.QueryBindUser(account, mobile), 0);
        // Outputs keep their old text when there is no answer, so a caller must look at the result
        // before using them.
        EXPECT_EQ(account, QStringLiteral("kept"));
        EXPECT_EQ(mobile, QStringLiteral("kept"));
        EXPECT_EQ(g.BindAccount(QStringLiteral("a"), QStringLiteral("1234"), true), 0);
        EXPECT_EQ(g.PayByBarcode(QStringLiteral("1"), QStringLiteral("1.00"), QStringLiteral("o"), {}, {}, trade), 0);
        // A query without an answer gives -1, as for the unreadable reply in the table above,
        // whereas the other three requests give 0. A caller therefore cannot take -1 as proof that
        // the trade failed.
        EXPECT_EQ(g.QueryTrade({}, QStringLiteral("o")), -1);
    }
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
