/*
 * Checks how a mail is encoded, posted over TLS to a local test server and judged by the reply.
 * One server serves the whole suite; endpoint() aims the client at its port and chooses the CA
 * file, which decides whether the connection is trusted. The tests then look both at the client's
 * result and at what the server received.
 */
#include "QtPrinters.h"
#include "CServiceMail.h"
#include "MailServer.h"
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

namespace {

class ServiceMail : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<MailServer>(); }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(server->ok()) << "openssl and the test server are needed";
        // The server outlives each test, so its request count and reply settings must start afresh
        // for the counts below to hold.
        server->reset();
    }

    static UsersSettings::ApiEndpoint endpoint(const QString& caFile)
    {
        return {QStringLiteral("127.0.0.1"), server->port(), caFile};
    }

    static std::unique_ptr<MailServer> server;
    TempProgramFolder folder;
};
std::unique_ptr<MailServer> ServiceMail::server;

TEST_F(ServiceMail, BodyIsPercentEncodedAscii)
{
    // The recipient tries to smuggle in a second field: its & and = must arrive as %26 and %3D, so
    // that the body still holds one "to". Spaces become +, and the dot is encoded as well.
    const QByteArray body = CServiceMail::Body(QStringLiteral("a b&to=x@qq.com"), QStringLiteral("主题"),
                                               QStringLiteral("<p>1+1=2</p>"), QString());
    EXPECT_EQ(body, QByteArray("action=sendEmail&to=a+b%26to%3Dx%40qq%2Ecom&subject=%E4%B8%BB%E9%A2%98"
                               "&text=%3Cp%3E1%2B1%3D2%3C%2Fp%3E&cc="));
}

TEST_F(ServiceMail, SendsToTheTrustedServerAndReadsItsReturnCode)
{
    const CServiceMail mail(endpoint(server->certificate()));
    EXPECT_TRUE(mail.SendServiceMail(QStringLiteral("boss@example.com"), QStringLiteral("主题 一"),
                                     QStringLiteral("正文&x=1"), QString()));
    ASSERT_EQ(server->requests(), 1);
    EXPECT_EQ(server->lastValue("action"), "sendEmail");
    EXPECT_EQ(server->lastValue("to"), "boss@example.com");
    EXPECT_EQ(server->lastValue("subject"), "主题 一");
    // The & inside the text survives the round trip and does not start a field "x".
    EXPECT_EQ(server->lastValue("text"), "正文&x=1");
    EXPECT_EQ(server->lastValue("cc"), "");

    server->setReturnCode("7");
    EXPECT_FALSE(mail.SendServiceMail(QStringLiteral("boss@example.com"), QStringLiteral("s"), QStringLiteral("t"), {}));
    server->setReturnCode("0");
    // The return code is back to 0 here, so the HTTP status alone makes the sending fail.
    server->setStatus(500);
    EXPECT_FALSE(mail.SendServiceMail(QStringLiteral("boss@example.com"), QStringLiteral("s"), QStringLiteral("t"), {}));
}

TEST_F(ServiceMail, ReplyOverItsBoundFails)
{
    const CServiceMail mail(endpoint(server->certificate()));
    QString reply = QStringLiteral("before");
    // The code by itself fills the bound, so the markup around it carries the reply past it.
    server->setReturnCode(std::string(262144, '0'));  // the reply passes 262144 bytes
    EXPECT_FALSE(mail.Post("action=sendEmail", reply));
    // A failed Post leaves the caller's string as it was.
    EXPECT_EQ(reply, QStringLiteral("before"));
    // 200000 characters plus the markup stay below 262144, and the closing tag shows that the
    // reply arrived whole.
    server->setReturnCode(std::string(200000, '0'));
    EXPECT_TRUE(mail.Post("action=sendEmail", reply));
    EXPECT_TRUE(reply.contains(QStringLiteral("</returnCode>")));
}

TEST_F(ServiceMail, RefusesAServerItDoesNotTrust)
{
    // The system's authorities, another certificate, a missing CA file: no
    // request reaches the server, or none is answered.
    for (const QString& ca : {QString(), server->otherCertificate(), folder.file(QStringLiteral("none.pem"))}) {
        const CServiceMail mail(endpoint(ca));
        QString reply = QStringLiteral("before");
        EXPECT_FALSE(mail.Post("action=sendEmail", reply)) << ca.toStdString();
        EXPECT_EQ(reply, QStringLiteral("before"));
    }
    // The count covers all three rounds, since nothing resets the server between them.
    EXPECT_EQ(server->requests(), 0);
}

}  // namespace
