#pragma once
#include <QString>

// The texts of the password mail and of the find-password dialog's
// messages that name the support QQ number.
namespace PasswordMail {

// "钧衡簿找回密码邮件（系统自动发送，请勿回复）"
[[nodiscard]] QString Subject();

// The mail's HTML page (Word-style markup, 宋体 10 point) around the
// reminder text of the temporary passwords. Every text is HTML-escaped.
[[nodiscard]] QString Html(const QString& reminder, const QString& supportQQ);

// "请加企业QQ：<number>," -- without a number the sentence leaves it out.
[[nodiscard]] QString ContactPhrase(const QString& supportQQ);

// "找回密码失败，请加企业QQ：<number>,由客服人员为您处理。"
[[nodiscard]] QString FailureText(const QString& supportQQ);

// The mail address of the input: an input without "@" is a QQ number and
// gets the QQ mail domain.
[[nodiscard]] QString MailAddress(const QString& input, const QString& qqDomain);

}  // namespace PasswordMail
