// The three requests of the SMS web service and their replies.
#include "SmsFixture.h"
#include "SmsInput.h"
#include "SmsMoney.h"
#include "SmsWebService.h"

namespace {

class SmsWebServiceTest : public SmsFixture {};

// Each expected body is spelled out in full, so a change in field order or in what gets
// percent-encoded shows up here.
TEST(SmsWebServiceBodies, EveryValueIsEncodedAndTheBodiesAreWhole)
{
    EXPECT_EQ(SmsWebService::OpenBody(QStringLiteral("u1"), QStringLiteral("p1")),
              QByteArray("action=openCommService&sysCode=JHB$170$650&userName=u1&password=p1"));
    // A bare & in the user name would end the value and start a new form field, so a&b has to
    // travel as a%26b.
    EXPECT_EQ(SmsWebService::BalanceBody(QStringLiteral("a&b")),
              QByteArray("action=queryBalance&userName=a%26b&type=0"));
    // The numbers are joined with bare commas and the dollar signs of sysCode stay as they are,
    // while password and content are percent-encoded as UTF-8: = becomes %3D, & becomes %26, and 你
    // becomes the three bytes %E4%BD%A0.
    EXPECT_EQ(SmsWebService::SendBody(QStringLiteral("u1"), QStringLiteral("p=1&x"),
                                      {QStringLiteral("13800000001"), QStringLiteral("13800000002")},
                                      QStringLiteral("你好[店]")),
              QByteArray("action=sendSmsOpen&sysCode=JHB$170$650&userName=u1&password=p%3D1%26x"
                         "&mobileNum=13800000001,13800000002&content=%E4%BD%A0%E5%A5%BD%5B%E5%BA%97%5D"));
    // The longest content with a signature encodes to more than 8 KiB and
    // still goes whole.
    const QString longest = QString(SmsInput::kMaxContentChars, QChar(0x4F60)) + QStringLiteral("[签名]");
    // U+4F60 is three bytes in UTF-8 and so nine characters once encoded, which is how a content
    // limited in characters grows past 8192 bytes.
    const QByteArray body = SmsWebService::SendBody(QStringLiteral("u1"), QStringLiteral("p1"),
                                                    {QStringLiteral("13800000001")}, longest);
    EXPECT_GT(body.size(), 8192);
    // This is the encoded [签名], the very end of the content, so a body cut off anywhere would fail
    // here.
    EXPECT_TRUE(body.endsWith("%5B%E7%AD%BE%E5%90%8D%5D"));
}

TEST(SmsWebServiceReplies, BalanceEntries)
{
    // Amounts are whole hundredths, so 1.50 reads as 150. The loop starts both sides at -1, so an
    // expected -1 means no entry gave that side an amount. In the last case X first gives other
    // 10, then Y replaces it with 7; the two are not added up to 17.
    struct Case {
        const char* reply;
        qint64 deposit;
        qint64 other;
    };
    const Case cases[] = {
        {"<returnCode>0</returnCode><feeResult><entry><string>ACCOUNT_TYPE_DEPOSIT</string><big-decimal>1.50"
         "</big-decimal></entry><entry><string>ACCOUNT_TYPE_GIFT</string><big-decimal>0.30</big-decimal></entry>"
         "</feeResult>",
         150, 30},
        {"<returnCode>0</returnCode>", -1, -1},
        // A later entry of a side overwrites an earlier one.
        {"<returnCode>0</returnCode><feeResult><entry><string>X</string><big-decimal>0.10</big-decimal></entry>"
         "<entry><string>Y</string><big-decimal>0.07</big-decimal></entry></feeResult>",
         -1, 7},
    };
    for (const Case& c : cases) {
        qint64 deposit = -1;
        qint64 other = -1;
        // A return code of 0 is enough for success, even when the reply holds no entries.
        EXPECT_TRUE(SmsWebService::ReadBalance(QString::fromLatin1(c.reply), deposit, other)) << c.reply;
        EXPECT_EQ(deposit, c.deposit) << c.reply;
        EXPECT_EQ(other, c.other) << c.reply;
    }
    EXPECT_EQ(SmsMoney::Yuan(180), QStringLiteral("1.80元"));
    EXPECT_EQ(SmsMoney::Yuan(0), QStringLiteral("0.00元"));
    // The first two codes name a cause, a wrong number and a failed connection; -9 gives just the
    // request to try again later.
    EXPECT_EQ(SmsWebService::SendErrorText(QStringLiteral("-1008")), QStringLiteral("手机号码错误!"));
    EXPECT_EQ(SmsWebService::SendErrorText(QStringLiteral("-1005")), QStringLiteral("通讯中心连接失败!"));
    EXPECT_EQ(SmsWebService::SendErrorText(QStringLiteral("-9")), QStringLiteral("请稍候重试!"));
}

TEST(SmsInputRules, NumbersAndCounts)
{
    // The full-width comma and semicolon separate as well, and the ten-digit entry is dropped
    // without spoiling the two valid ones.
    EXPECT_EQ(SmsInput::ValidNumbers(QStringLiteral("13800000001，13800000002；1380000000")),
              (QStringList{QStringLiteral("13800000001"), QStringLiteral("13800000002")}));
    EXPECT_TRUE(SmsInput::ValidNumbers(QStringLiteral("23456789012,abc")).isEmpty());
    // Eleven digits from a "1" pass the number rule, whatever follows.
    EXPECT_EQ(SmsInput::ValidNumbers(QStringLiteral("12345678901,abc")), QStringList{QStringLiteral("12345678901")});
    // Runs of spaces, semicolons, colons and quotes leave no empty entries behind.
    EXPECT_EQ(SmsInput::ValidNumbers(QStringLiteral("13800000001 ;; 13800000002:'13800000003'")).size(), 3);
    // Both spellings must give the same address: 86 is put before a bare number, and the plus is
    // taken off one that already has it.
    EXPECT_EQ(SmsInput::ModemAddress(QStringLiteral("13800000001")), QByteArray("8613800000001"));
    EXPECT_EQ(SmsInput::ModemAddress(QStringLiteral("+8613800000001")), QByteArray("8613800000001"));
}

TEST_F(SmsWebServiceTest, RequestsReachTheServiceAndReadTheirReplies)
{
    SmsWebService service(hosts());
    // The replies are keyed by the action value of the request body, so each must be set before
    // the call that asks for it.
    replies["queryBalance"] = BalanceReply({{"ACCOUNT_TYPE_DEPOSIT", "1.50"}, {"ACCOUNT_TYPE_GIFT", "0.30"}});
    qint64 deposit = 0;
    qint64 other = 0;
    ASSERT_EQ(service.QueryBalance(QStringLiteral("a&b"), deposit, other), 1);
    EXPECT_EQ(deposit + other, 180);
    const auto requests = server.requests("/api/portal.do");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    // Decoding the body gives back the plain name, which shows that the encoding survives the
    // trip.
    EXPECT_EQ(FormValues(requests[0].body).find("userName")->second, "a&b");

    replies["sendSmsOpen"] = "<returnCode>-1008</returnCode>";
    QString code;
    EXPECT_EQ(service.SendSmsOpen(QStringLiteral("u1"), QStringLiteral("p1"), {QStringLiteral("13800000001")},
                                  QStringLiteral("x"), code),
              0);
    EXPECT_EQ(code, QStringLiteral("-1008"));
    replies["openCommService"] = "<returnCode>-1</returnCode>";
    EXPECT_EQ(service.OpenSMSService(QStringLiteral("u1"), QStringLiteral("p1")), 0);
    // A failed balance query leaves the amounts.
    replies["queryBalance"] = "<returnCode>-3</returnCode>";
    // 7 differs from the 150 read above, so finding it afterwards shows that the failed query
    // wrote nothing.
    deposit = 7;
    EXPECT_EQ(service.QueryBalance(QStringLiteral("u1"), deposit, other), 0);
    EXPECT_EQ(deposit, 7);
}

}  // namespace
