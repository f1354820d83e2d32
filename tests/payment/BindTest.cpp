// The binding dialog offscreen against the stand-in gateway: the agreement
// box, the checks before sending, the refusals and the confirmed binding.
#include "GatewayFixture.h"
#include "MsgBoxRecorder.h"

#include <CAlipayBindDlg.h>
#include <CBalloonTip.h>
#include <CGrapChexBox.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>

#include <QTest>

namespace {

// Each test gets a new dialog, works its controls by object name and reads the outcome from the
// balloon, the dialog's members and the requests the server recorded.
class Bind : public GatewayFixture {
protected:
    void SetUp() override
    {
        GatewayFixture::SetUp();
        dlg = std::make_unique<CAlipayBindDlg>(main.get());
        dlg->show();
    }
    // The dialog was built on main, so it has to go before the base class takes down its own
    // objects.
    void TearDown() override
    {
        dlg.reset();
        GatewayFixture::TearDown();
    }
    // Gives null for an unknown name, and the callers use the result unchecked.
    CSkinEdit* edit(const char* name) const { return dlg->findChild<CSkinEdit*>(QString::fromLatin1(name)); }
    CSkinBtn* button(const char* name) const { return dlg->findChild<CSkinBtn*>(QString::fromLatin1(name)); }
    // A click toggles the box, so a second call takes the agreement back.
    void Agree() { dlg->findChild<CGrapChexBox*>(QStringLiteral("ctl_2553"))->click(); }
    // The OK button is disabled until the agreement is checked, so Agree has to come first.
    void Ok(const QString& account, const QString& mobile)
    {
        edit("ctl_2486")->setText(account);
        edit("ctl_1294")->setText(mobile);
        button("ctl_1530")->click();
    }
    [[nodiscard]] QString balloon() const { return dlg->Balloon().Text(); }

    std::unique_ptr<CAlipayBindDlg> dlg;
};

TEST_F(Bind, OkIsEnabledExactlyWhileTheAgreementIsChecked)
{
    EXPECT_FALSE(button("ctl_1530")->isEnabled());
    Agree();
    EXPECT_TRUE(button("ctl_1530")->isEnabled());
    Agree();
    EXPECT_FALSE(button("ctl_1530")->isEnabled());
}

TEST_F(Bind, IncompleteFieldsAreRefusedBeforeSending)
{
    Agree();
    // Each call breaks one rule alone: first no account with four characters for the mobile, then
    // a filled account with three.
    Ok(QString(), QStringLiteral("1234"));
    EXPECT_EQ(balloon(), QStringLiteral("请输入要绑定的支付宝账号"));
    Ok(QStringLiteral("a@b.cn"), QStringLiteral("123"));
    EXPECT_EQ(balloon(), QStringLiteral("请输入你的注册手机号后4位"));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(Bind, RefusalsAreExplainedAndTheDialogStaysOpen)
{
    const struct {
        std::string reply;
        const char* text;
    } cases[] = {
        {GatewayReply(false, "ERROR_EXCEPTION_MOBILE"), "手机号后4位校验失败！"},
        {GatewayReply(false, "ERROR_EXECPTION_USER"), "支付宝账号不存在或异常！"},
        {"", "连接服务器失败，请稍后重试！"},
    };
    // Called once, outside the loop: a second click would uncheck the box and disable OK for the
    // next case.
    Agree();
    for (const auto& c : cases) {
        Queue(kUser, {c.reply});
        Ok(QStringLiteral("a@b.cn"), QStringLiteral("abcd"));
        EXPECT_EQ(balloon(), QString::fromUtf8(c.text));
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->m_nBound, 0);
        EXPECT_TRUE(button("ctl_1530")->isEnabled());
    }
    // Four letters go out as typed.
    EXPECT_EQ(Sent(kUser).back().find("mobile")->second, "abcd");
}

TEST_F(Bind, AConfirmedBindingHandsOnTheReportedAccount)
{
    // Has to exist before Ok, because the dialog raises its boxes while the click is being
    // handled.
    MsgBoxRecorder boxes;
    // The account is in capitals while the typed one is not, so the check of m_strAccount shows
    // that the gateway's spelling is handed on.
    const std::string bound = GatewayReply(true, {}, {{"account", "A@B.CN"}, {"state", "1"}});
    // One reply for each request, in order: the binding of type 1, then two of type 3 that report
    // the account.
    Queue(kUser, {GatewayReply(true), bound, bound});
    Agree();
    Ok(QStringLiteral("a@b.cn"), QStringLiteral("1234"));
    const auto sent = Sent(kUser);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].find("type")->second, "1");
    EXPECT_EQ(sent[0].find("account")->second, "a@b.cn");
    EXPECT_EQ(sent[1].find("type")->second, "3");
    EXPECT_EQ(sent[2].find("type")->second, "3");
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("您是否收到手机验证码信息，并且已经回复？"));
    EXPECT_EQ(boxes.shown[1].text, QStringLiteral("恭喜您，你的支付宝收银账号已绑定成功！"));
    EXPECT_EQ(dlg->m_nBound, 1);
    EXPECT_EQ(dlg->m_strAccount, QStringLiteral("A@B.CN"));
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    // The use is counted once for the whole binding, not once per request; the cancelled case
    // below counts none.
    EXPECT_EQ(Uses(QStringLiteral("433")), 1);
}

TEST_F(Bind, NoToTheSmsQuestionSendsNothingMore)
{
    MsgBoxRecorder boxes;
    // Cancel means that the SMS was not answered. The type 1 request has gone out by then, but no
    // type 3 request follows it.
    boxes.answer = MsgBox::ResultCancel;
    Queue(kUser, {GatewayReply(true)});
    Agree();
    Ok(QStringLiteral("a@b.cn"), QStringLiteral("1234"));
    EXPECT_EQ(Sent(kUser).size(), 1u);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->m_nBound, 0);
    EXPECT_EQ(Uses(QStringLiteral("433")), 0);
}

}  // namespace
