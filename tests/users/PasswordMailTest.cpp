/*
 * Checks the text helpers behind the password mail: how a recipient address is formed, how a
 * reminder becomes an HTML page and how the failure sentence reads. The helpers are called
 * statically, without fixture, database or server, so each test compares returned strings.
 */
#include "QtPrinters.h"
#include "PasswordMail.h"

#include <gtest/gtest.h>

namespace {

TEST(PasswordMail, AddressOfAQQNumber)
{
    EXPECT_EQ(PasswordMail::MailAddress(QStringLiteral("12345"), QStringLiteral("qq.example")),
              QStringLiteral("12345@qq.example"));
    // Text that already holds an @ comes back unchanged; the domain is appended to the bare number
    // above.
    EXPECT_EQ(PasswordMail::MailAddress(QStringLiteral("boss@shop.example"), QStringLiteral("qq.example")),
              QStringLiteral("boss@shop.example"));
}

TEST(PasswordMail, PageHoldsTheReminderEscaped)
{
    // The line breaks count too: the first CRLF becomes a break tag, while the last one gives way
    // to the closing " 。".
    const QString html = PasswordMail::Html(QStringLiteral("老板 的密码是：\"Ab3\"\r\n<b>&x 的密码是：\"\"\r\n"),
                                            QStringLiteral("800123"));
    EXPECT_TRUE(html.contains(QStringLiteral("<body lang=ZH-CN link=blue vlink=purple>")));
    EXPECT_TRUE(html.contains(QStringLiteral("尊敬的钧衡簿用户：")));
    EXPECT_TRUE(html.contains(QStringLiteral("老板 的密码是：&quot;Ab3&quot;<br>")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;&amp;x 的密码是：&quot;&quot; 。")));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>&x")));
    EXPECT_TRUE(html.contains(QStringLiteral("请登录后在&quot;设置&quot;菜单修改密码！如有任何问题，请加企业QQ：800123,由客服人员为您处理。")));
    EXPECT_TRUE(html.contains(QStringLiteral("此邮件为系统自动发送，请不要回复！")));
}

TEST(PasswordMail, WithoutASupportNumberTheSentenceLeavesItOut)
{
    EXPECT_EQ(PasswordMail::FailureText(QStringLiteral("800123")),
              QStringLiteral("找回密码失败，请加企业QQ：800123,由客服人员为您处理。"));
    EXPECT_EQ(PasswordMail::FailureText(QString()), QStringLiteral("找回密码失败，请加企业QQ,由客服人员为您处理。"));
}

}  // namespace
