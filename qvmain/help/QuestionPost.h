#pragma once
#include <ServiceHosts.h>

#include <QByteArray>
#include <QDate>
#include <QString>

// A question of the ask dialog as a new topic of the product's forum: the
// signed form body of the forum's open interface and its post over https.
namespace QuestionPost {

// A longer reply is refused (and logged), never read.
inline constexpr int kReplyLimit = 10240;

struct Question {
    QString author;
    QString password;  // plain; only its MD5 travels
    QString subject;
    QString message;
    QString system;  // shown after the message, unencoded
};

// MD5 of the text's GBK bytes, 32 lower-case hex digits.
[[nodiscard]] QString Md5Gbk(const QString& text);
// The form body for the day of posting and the shared secret.
[[nodiscard]] QByteArray Body(const Question& question, const QString& version, const QDate& day,
                              const QString& secret);

}  // namespace QuestionPost

// Posts the question to the forum of the hosts, signed for today with the
// program's version. The reply text; empty when no secret is set, the post
// failed or the reply was too long.
[[nodiscard]] QString PostQuestion(const ServiceHosts& hosts, const QuestionPost::Question& question);
