/*
 * Builds the signed form for a new forum topic and posts it over https. PostQuestion checks the
 * secret, has Body encode and sign the question, and returns the reply text, or an empty string on
 * failure.
 */
#include "QuestionPost.h"

#include <CMD5.h>
#include <CServiceHttp.h>
#include <CSuperLog.h>
#include <CUtil.h>
#include <FileVersion.h>

namespace {

QByteArray Encoded(const QString& text) { return CUtil::UrlEncode(CUtil::UnicodeToUtf8(text)); }

}  // namespace

QString QuestionPost::Md5Gbk(const QString& text) { return MakeMD5(CUtil::UnicodeToAnsi(text)); }

QByteArray QuestionPost::Body(const Question& question, const QString& version, const QDate& day,
                              const QString& secret)
{
    // The digest goes both into the password field and into the signature, so the two have to be
    // the same text.
    const QString digest = Md5Gbk(question.password);
    const QString date = QStringLiteral("%1-%2-%3")
                             .arg(day.year())
                             .arg(day.month(), 2, 10, QLatin1Char('0'))
                             .arg(day.day(), 2, 10, QLatin1Char('0'));
    // Grown as needed: a long Chinese question encodes to many kilobytes.
    QByteArray body = "id=openapi:thread&action=post&fid=411&typeid=141&author=";
    body += Encoded(question.author);
    body += "&password=" + digest.toLatin1();
    body += "&subject=" + Encoded(question.subject);
    body += "&message=" + Encoded(question.message);
    body += "\r\n[" + CUtil::UnicodeToAnsi(question.system) + " V" + version.toLatin1() + "]";
    // Signs author, digest, date and secret in that order, with the author unencoded. The date,
    // such as 2024-03-05 with its zeros, is not sent as a field of its own.
    body += "&sign=" + Md5Gbk(question.author + digest + date + secret).toLatin1();
    return body;
}

QString PostQuestion(const ServiceHosts& hosts, const QuestionPost::Question& question)
{
    if (hosts.forumSecret.isEmpty()) {
        CSuperLog::WriteLog(QStringLiteral("PostQuestion: 未设置论坛密钥，问题未提交"), LOG_LEVEL_INFO, true);
        return {};
    }
    const QByteArray body =
        QuestionPost::Body(question, FileVersion::current(), QDate::currentDate(), hosts.forumSecret);
    const QString url = ServiceHosts::Secure(hosts.forum) + QStringLiteral("/plugin.php?");
    QString reply;
    if (!CServiceHttp(hosts.caFile).Post(url, body, reply))
        return {};
    // Counted in UTF-8 bytes, not characters; exactly 10240 still passes.
    if (reply.toUtf8().size() > QuestionPost::kReplyLimit) {
        CSuperLog::WriteLog(QStringLiteral("PostQuestion: 回复过长(%1字节)，已拒绝").arg(reply.toUtf8().size()),
                            LOG_LEVEL_INFO, true);
        return {};
    }
    return reply;
}
