/*
 * Builds the password mail and its related messages as plain strings. Html stacks the paragraphs
 * and puts the page around them; paragraph() inserts its argument as raw markup, so text from
 * outside must be escaped before it gets there. ContactPhrase serves both the mail and
 * FailureText, so the two word the support contact alike.
 */
#include "PasswordMail.h"

#include <QStringList>

namespace {

QString paragraph(const QString& html)
{
    return QStringLiteral("<p class=MsoNormal><span style='font-size:10.0pt;font-family:宋体;color:black'>") + html +
           QStringLiteral("</span></p>\r\n");
}

// The reminder's lines ("<name> 的密码是：\"<password>\"\r\n" each) in one
// paragraph, one line each.
QString reminderHtml(const QString& reminder)
{
    // Every line ends in "\r\n", so "A\r\nB\r\n" splits into "A", "B" and an empty item. Without
    // the trimming, a line break would stand before the closing 。.
    QStringList lines = reminder.split(QStringLiteral("\r\n"));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Escape before joining: afterwards the line break tags would be escaped too and show as text.
    for (QString& line : lines)
        line = line.toHtmlEscaped();
    return lines.join(QStringLiteral("<br>\r\n")) + QStringLiteral(" 。");
}

}  // namespace

namespace PasswordMail {

QString Subject() { return QStringLiteral("钧衡簿找回密码邮件（系统自动发送，请勿回复）"); }

QString ContactPhrase(const QString& supportQQ)
{
    // Both forms end in a comma because the callers append the rest of the sentence.
    return supportQQ.isEmpty() ? QStringLiteral("请加企业QQ,") : QStringLiteral("请加企业QQ：") + supportQQ + QLatin1Char(',');
}

QString FailureText(const QString& supportQQ)
{
    return QStringLiteral("找回密码失败，") + ContactPhrase(supportQQ) + QStringLiteral("由客服人员为您处理。");
}

QString Html(const QString& reminder, const QString& supportQQ)
{
    QString body;
    body += paragraph(QStringLiteral("尊敬的钧衡簿用户："));
    body += paragraph(QStringLiteral("您好！"));
    body += paragraph(QStringLiteral("您的钧衡簿登陆密码如下："));
    body += paragraph(reminderHtml(reminder));
    body += paragraph((QStringLiteral("请登录后在\"设置\"菜单修改密码！如有任何问题，") + ContactPhrase(supportQQ) +
                       QStringLiteral("由客服人员为您处理。"))
                          .toHtmlEscaped());
    // Passed unescaped on purpose: the entity must reach the mail reader as a non-breaking space,
    // which gives the blank line its height.
    body += paragraph(QStringLiteral("&nbsp;"));
    body += paragraph(QStringLiteral("此邮件为系统自动发送，请不要回复！"));
    // The head declares UTF-8, so the returned text has to be sent in that encoding. The page size
    // is A4 in points.
    return QStringLiteral("<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                          "xmlns:w=\"urn:schemas-microsoft-com:office:word\" "
                          "xmlns=\"http://www.w3.org/TR/REC-html40\">\r\n"
                          "<head>\r\n<meta http-equiv=Content-Type content=\"text/html; charset=utf-8\">\r\n"
                          "<style>\r\np.MsoNormal {margin:0cm; margin-bottom:.0001pt; font-size:10.0pt; "
                          "font-family:宋体; color:black}\r\n"
                          "@page Section1 {size:595.3pt 841.9pt; margin:72.0pt 90.0pt 72.0pt 90.0pt}\r\n"
                          "div.Section1 {page:Section1}\r\n</style>\r\n</head>\r\n"
                          "<body lang=ZH-CN link=blue vlink=purple>\r\n<div class=Section1>\r\n") +
           body + QStringLiteral("</div>\r\n</body>\r\n</html>\r\n");
}

QString MailAddress(const QString& input, const QString& qqDomain)
{
    // The domain is passed without its '@', which is added here.
    return input.contains(QLatin1Char('@')) ? input : input + QLatin1Char('@') + qqDomain;
}

}  // namespace PasswordMail
