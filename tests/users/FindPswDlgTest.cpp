/*
 * Runs the find-password dialog against a local HTTPS test server and compares what was mailed
 * with what is stored. One server serves the whole suite, while the fixture writes its port and
 * certificate into QVMain.ini before open() creates a dialog. The tests call OnButtonFind()
 * directly and then look at the server's request count and last values, the balloon and the stored
 * hash of 收银. With m_nMode 1 the same dialog is a plain prompt that returns the typed text and
 * sends nothing.
 */
#include "CFindPswDlg.h"
#include "MailServer.h"
#include "PopupTestKit.h"
#include "UsersFixture.h"

#include <CSysBLL.h>
#include <IniFile.h>
#include <PasswordHash.h>

#include <QRegularExpression>

namespace {

class FindPswDlg : public UsersFixture {
protected:
    // Started once for the suite. server.reset() below destroys it, whereas server->reset() in
    // SetUp calls the server's own method, so that request counts such as 1 hold within one test.
    static void SetUpTestSuite() { server = std::make_unique<MailServer>(); }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override
    {
        UsersFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(server->ok()) << "openssl and the test server are needed";
        server->reset();
        addOperator(QStringLiteral("收银"), QStringLiteral("pw1"));
        setSafeContacts(QStringLiteral("Boss@Shop.example"), QStringLiteral("12345"));
        // The deployment's settings: the service host, the authority that
        // signed its certificate, the QQ mail domain.
        const QString ini = folder.file(QStringLiteral("QVMain.ini"));
        IniFile::writeString(ini, QStringLiteral("Server"), QStringLiteral("ApiHost"), QStringLiteral("127.0.0.1"));
        IniFile::writeString(ini, QStringLiteral("Server"), QStringLiteral("ApiPort"), QString::number(server->port()));
        IniFile::writeString(ini, QStringLiteral("NETWORK"), QStringLiteral("CaFile"), server->certificate());
        IniFile::writeString(ini, QStringLiteral("Server"), QStringLiteral("QQMailDomain"), QStringLiteral("qq.example"));
    }
    std::unique_ptr<CFindPswDlg> open(int mode = 0)
    {
        auto dlg = std::make_unique<CFindPswDlg>(main.get());
        // Written between construction and show(), so the mode is known when the dialog appears.
        dlg->m_nMode = mode;
        dlg->show();
        return dlg;
    }

    static std::unique_ptr<MailServer> server;
};
std::unique_ptr<MailServer> FindPswDlg::server;

TEST_F(FindPswDlg, AWrongAddressSendsNothing)
{
    const QString hash = storedPassword(QStringLiteral("收银"));
    for (const QString& input : {QStringLiteral("boss@shop.example"), QStringLiteral("54321"), QString()}) {
        auto dlg = open();
        SetText(*dlg, "input", input);
        dlg->OnButtonFind();
        EXPECT_EQ(dlg->Balloon().Text(), QStringLiteral("您输入的邮箱或QQ号不正确！")) << input.toStdString();
        EXPECT_TRUE(Child<QWidget>(*dlg, "confirm")->isEnabled());
    }
    EXPECT_EQ(server->requests(), 0);
    EXPECT_EQ(storedPassword(QStringLiteral("收银")), hash);
}

TEST_F(FindPswDlg, TheMailCarriesTemporaryPasswordsOnly)
{
    const QString hash = storedPassword(QStringLiteral("收银"));
    auto dlg = open();
    SetText(*dlg, "input", QStringLiteral("Boss@Shop.example"));
    dlg->OnButtonFind();
    ASSERT_EQ(server->requests(), 1);
    EXPECT_EQ(dlg->Balloon().Text(), QStringLiteral("密码已经发送到您的邮箱Boss@Shop.example，请及时查收！"));
    EXPECT_FALSE(Child<QWidget>(*dlg, "confirm")->isEnabled());
    EXPECT_TRUE(dlg->CloseTimer().isActive());
    EXPECT_EQ(dlg->CloseTimer().interval(), CFindPswDlg::kCloseAfterMs);
    EXPECT_EQ(dlg->CloseTimer().timerType(), Qt::PreciseTimer);  // five seconds, never fewer

    const httplib::Request req = server->lastRequest();
    EXPECT_EQ(server->lastValue("to"), "Boss@Shop.example");
    EXPECT_EQ(server->lastValue("subject"), "钧衡簿找回密码邮件（系统自动发送，请勿回复）");
    // The raw body is searched besides the text field, so neither the old password nor its hash
    // may leave in some other field.
    EXPECT_EQ(req.body.find("pw1"), std::string::npos);
    EXPECT_EQ(req.body.find(hash.toStdString()), std::string::npos);
    const QString text = QString::fromStdString(server->lastValue("text"));
    EXPECT_FALSE(text.contains(QStringLiteral("pw1")));
    EXPECT_FALSE(text.contains(hash));
    // 营业员 has no password, so the mail shows nothing between the quotes, and the last check finds
    // the stored one still empty.
    EXPECT_TRUE(text.contains(QStringLiteral("营业员 的密码是：&quot;&quot;")));
    // The quotes arrive as &quot; entities. The captured letters and digits are the new password,
    // which must log in below while pw1 no longer does.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("收银 的密码是：&quot;([A-Za-z0-9]+)&quot;")).match(text);
    ASSERT_TRUE(m.hasMatch());
    CSysBLL bll;
    EXPECT_TRUE(bll.ValidateLogin2(db, QStringLiteral("收银"), m.captured(1))) << "the mailed password works";
    EXPECT_FALSE(bll.ValidateLogin2(db, QStringLiteral("收银"), QStringLiteral("pw1")));
    EXPECT_TRUE(storedPassword(QStringLiteral("营业员")).isEmpty());
}

TEST_F(FindPswDlg, AQQNumberGoesToItsMailbox)
{
    auto dlg = open();
    SetText(*dlg, "input", QStringLiteral("12345"));
    dlg->OnButtonFind();
    ASSERT_EQ(server->requests(), 1);
    EXPECT_EQ(server->lastValue("to"), "12345@qq.example");
}

TEST_F(FindPswDlg, AFailedMailKeepsThePasswords)
{
    const QString hash = storedPassword(QStringLiteral("收银"));
    IniFile::writeString(folder.file(QStringLiteral("QVMain.ini")), QStringLiteral("Server"), QStringLiteral("SupportQQ"),
                         QStringLiteral("800800"));
    // The request still arrives and counts, but this answer makes the dialog report a failure, and
    // the hash must then be the old one.
    server->setReturnCode("9");
    auto dlg = open();
    SetText(*dlg, "input", QStringLiteral("12345"));
    dlg->OnButtonFind();
    EXPECT_EQ(server->requests(), 1);
    EXPECT_EQ(dlg->Balloon().Text(), QStringLiteral("找回密码失败，请加企业QQ：800800,由客服人员为您处理。"));
    EXPECT_FALSE(Child<QWidget>(*dlg, "confirm")->isEnabled()) << "one request per opening";
    EXPECT_FALSE(dlg->CloseTimer().isActive());
    EXPECT_EQ(storedPassword(QStringLiteral("收银")), hash);
    // A second call on the same dialog sends nothing, so the count stays at 1.
    dlg->OnButtonFind();
    EXPECT_EQ(server->requests(), 1);
}

TEST_F(FindPswDlg, AnUntrustedServerGetsNoPasswords)
{
    // Replaces the CaFile that SetUp wrote, so the server's certificate cannot be verified and no
    // request gets as far as being counted. SupportQQ is not set here, hence the message without a
    // number.
    IniFile::writeString(folder.file(QStringLiteral("QVMain.ini")), QStringLiteral("NETWORK"), QStringLiteral("CaFile"),
                         server->otherCertificate());
    const QString hash = storedPassword(QStringLiteral("收银"));
    auto dlg = open();
    SetText(*dlg, "input", QStringLiteral("12345"));
    dlg->OnButtonFind();
    EXPECT_EQ(server->requests(), 0);
    EXPECT_EQ(dlg->Balloon().Text(), QStringLiteral("找回密码失败，请加企业QQ,由客服人员为您处理。"));
    EXPECT_EQ(storedPassword(QStringLiteral("收银")), hash);
}

TEST_F(FindPswDlg, CashierPromptReturnsWhatWasTyped)
{
    // In this mode the text is not compared with the stored contacts: empty input is accepted as
    // well and comes back in m_strResult.
    const struct {
        const char* typed;
        const char* result;
    } cases[] = {{"", ""}, {"1234", "1234"}};
    for (const auto& c : cases) {
        auto dlg = open(1);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("钧衡簿-条码收银"));
        SetText(*dlg, "input", QString::fromUtf8(c.typed));
        dlg->OnButtonFind();
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        EXPECT_EQ(dlg->m_strResult, QString::fromUtf8(c.result));
    }
    EXPECT_EQ(server->requests(), 0);
}

}  // namespace
