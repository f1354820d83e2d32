// The forum post of a question: the signed body byte for byte, the day in
// the signature, a long Chinese question encoded whole, and the post to the
// local stand-in of the forum: https only, never without the secret.
#include "BackgroundFixture.h"
#include "QuestionPost.h"

#include <CMD5.h>
#include <FileVersion.h>
#include <IniFile.h>

namespace {

const QString kSecret = QStringLiteral("01234567890123456789");

QuestionPost::Question Sample()
{
    return {QStringLiteral("tom"), QString(), QStringLiteral("a&b c"), QStringLiteral("中"), QStringLiteral("Linux")};
}

class QuestionPostTest : public BackgroundFixture {};

}  // namespace

TEST(QuestionPostBody, IsSignedForTheDayWithTheSecret)
{
    const QByteArray body = QuestionPost::Body(Sample(), QStringLiteral("1.0.0.1"), QDate(2013, 1, 2), kSecret);
    EXPECT_EQ(body.toStdString(),
              "id=openapi:thread&action=post&fid=411&typeid=141&author=tom&password=d41d8cd98f00b204e9800998ecf8427e"
              "&subject=a%26b+c&message=%E4%B8%AD\r\n[Linux V1.0.0.1]&sign=bcfd77e92996622759d21d5678ee764e");
    EXPECT_EQ(MakeMD5(QByteArray("tomd41d8cd98f00b204e9800998ecf8427e2013-01-0201234567890123456789")),
              QStringLiteral("bcfd77e92996622759d21d5678ee764e"));
    const QByteArray nextDay = QuestionPost::Body(Sample(), QStringLiteral("1.0.0.1"), QDate(2013, 1, 3), kSecret);
    EXPECT_NE(nextDay.mid(nextDay.indexOf("&sign=")), body.mid(body.indexOf("&sign=")));
    EXPECT_EQ(nextDay.left(nextDay.indexOf("&sign=")), body.left(body.indexOf("&sign=")));
    // A system name keeps its blank; the password travels as its digest.
    QuestionPost::Question q = Sample();
    q.system = QStringLiteral("Debian GNU/Linux 12");
    q.password = QStringLiteral("密码");
    const QByteArray other = QuestionPost::Body(q, QStringLiteral("1.0.0.1"), QDate(2013, 1, 2), kSecret);
    EXPECT_TRUE(other.contains("\r\n[Debian GNU/Linux 12 V1.0.0.1]"));
    EXPECT_TRUE(other.contains("&password=" + QuestionPost::Md5Gbk(QStringLiteral("密码")).toLatin1() + "&"));
    EXPECT_FALSE(other.contains("%C3%DC"));
}

TEST(QuestionPostBody, ALongChineseQuestionIsEncodedWhole)
{
    QuestionPost::Question q = Sample();
    q.message = QString(1024, QChar(0x4E2D));
    const QByteArray body = QuestionPost::Body(q, QStringLiteral("1.0.0.1"), QDate(2013, 1, 2), kSecret);
    QByteArray encoded;
    for (int i = 0; i < 1024; ++i)
        encoded += "%E4%B8%AD";
    EXPECT_TRUE(body.contains("&message=" + encoded + "\r\n[Linux V1.0.0.1]&sign=")) << body.size();
}

TEST_F(QuestionPostTest, PostsOverHttpsOnlyWithTheSecretAndRefusesLongReplies)
{
    const std::string ok = R"({"type":"ok","msg":"","url":"http://f/t"})";
    server.answer("/plugin.php", ok);
    QuestionPost::Question q = Sample();
    q.message = QString(200, QChar(0x4E2D));
    EXPECT_TRUE(PostQuestion(hosts(), q).isEmpty()) << "no secret set";
    EXPECT_TRUE(server.requests("/plugin.php").empty());

    ASSERT_TRUE(IniFile::writeString(ini(), QStringLiteral("Server"), QStringLiteral("ForumSecret"), kSecret));
    // The forum host is set as http; the post, carrying the password's
    // digest, goes over https all the same.
    ASSERT_TRUE(IniFile::writeString(ini(), QStringLiteral("Server"), QStringLiteral("ForumHost"),
                                     QStringLiteral("http://127.0.0.1:%1").arg(server.port())));
    EXPECT_EQ(PostQuestion(hosts(), q), QString::fromStdString(ok));
    const auto sent = server.requests("/plugin.php");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    const httplib::Params form = FormValues(sent[0].body);
    const auto message = form.find("message");
    ASSERT_NE(message, form.end());
    EXPECT_EQ(QString::fromStdString(message->second),
              q.message + QStringLiteral("\r\n[Linux V%1]").arg(FileVersion::current()));
    EXPECT_EQ(form.find("author")->second, "tom");

    // A reply longer than a post's answer can be is refused.
    server.answer("/plugin.php", std::string(QuestionPost::kReplyLimit + 1, 'x'));
    EXPECT_TRUE(PostQuestion(hosts(), q).isEmpty());
}
