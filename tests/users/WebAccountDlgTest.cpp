/*
 * Drives the web account dialog in both its modes, registering a new member and signing in with an
 * existing account, against a local HTTPS server. answer() sets what the server replies, the test
 * fills fields and leaves or submits them, and idle() waits until the dialog's request is done.
 * Afterwards the hints, balloons, message boxes, recorded requests, database and single sign-on
 * are compared. The server and its table of replies are shared by the whole suite and are cleared
 * in SetUp, so no test depends on an earlier one.
 */
#include "CWebAccountDlg.h"
#include "ServiceServer.h"
#include "PopupTestKit.h"
#include "UsersFixture.h"

#include <CGrapRadioBox.h>
#include <CSkinLabel.h>
#include <CSuperLog.h>
#include <CUtil.h>
#include <EventWait.h>
#include <IniFile.h>

#include <QApplication>
#include <QFocusEvent>
#include <QTest>

#include <map>
#include <mutex>

namespace {

// Written to QVMain.ini for the dialog and used again by plain() to decrypt what it sent, so both
// sides must share this constant.
const QString kKey = QStringLiteral("0123456789abcdef");
const QString kIv = QStringLiteral("fedcba9876543210");
// A name for answer() alone: it selects the portal's path instead of an entry in the table of
// checks.
const std::string kPortal = "portal";

// Records the single sign-ons the dialog asks for.
class SsoServices : public TestMainServices {
public:
    int SsoLogin(const QString& account, const QString& password, const QString& relay) override
    {
        // One string per call, joined by bars; with an empty relay the entry ends in a bar, as in
        // "shop2024|secret9|".
        sso << account + QLatin1Char('|') + password + QLatin1Char('|') + relay;
        return 1;
    }
    QStringList sso;
};

const std::string kCheckPath = "/federation/commonservice/ajaxCheck.do";
const std::string kPortalPath = "/federation/commonservice/servicePortal.do";

std::string param(const ServiceServer::Recorded& r, const std::string& key)
{
    const auto it = r.params.find(key);
    // A missing parameter reads as empty instead of failing, so compare it with a non-empty value
    // to prove that it was sent.
    return it == r.params.end() ? std::string() : it->second;
}

std::string status(const char* code) { return std::string("<reply><status>") + code + "</status></reply>"; }

// Replaces the plain services of the base fixture by recording ones and points the dialog's
// settings at the test server. Tests run the dialog through open(), leave() and idle().
class WebAccountDlg : public UsersFixture {
protected:
    static void SetUpTestSuite() { server = std::make_unique<ServiceServer>(); }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override
    {
        UsersFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(server->ok()) << "openssl and the test server are needed";
        server->clear();
        {
            // The handler below runs on the server's thread, so the table is guarded wherever it
            // is touched.
            std::lock_guard lock(checksMutex);
            checks.clear();
        }
        // The reply is looked up when a request arrives, so a test can change it with answer()
        // between two checks. The handler uses static members alone and therefore does not depend
        // on one test's fixture object.
        server->answer(kCheckPath, [](const httplib::Request& req) {
            std::lock_guard lock(checksMutex);
            const auto it = checks.find(req.has_param("action") ? req.get_param_value("action") : std::string());
            // An action without a reply, or with an empty one, is a server error; this is how the
            // tests play a broken network.
            if (it == checks.end() || it->second.empty())
                return ServiceServer::Reply{500, {}};
            return ServiceServer::Reply{200, it->second};
        });
        // The services made by the base fixture have the same two files open, so they are dropped
        // before the recording ones open them.
        main.reset();
        auto services = std::make_unique<SsoServices>();
        // Taken before the move: main owns the object, and this pointer lets the tests read the
        // recorded calls while main holds it.
        sso = services.get();
        main = std::move(services);
        main->m_db.open(folder.file(QStringLiteral("data.db")));
        main->m_dbCfg.open(folder.file(QStringLiteral("syscfg")));
        const QString ini = folder.file(QStringLiteral("QVMain.ini"));
        IniFile::writeString(ini, QStringLiteral("Server"), QStringLiteral("PortalHost"),
                             QStringLiteral("https://127.0.0.1:%1").arg(server->port()));
        // The server's own certificate serves as the CA file, without which the dialog would have
        // no reason to trust it.
        IniFile::writeString(ini, QStringLiteral("NETWORK"), QStringLiteral("CaFile"), server->certificate());
        IniFile::writeString(ini, QStringLiteral("Server"), QStringLiteral("PortalKey"), kKey);
        IniFile::writeString(ini, QStringLiteral("Server"), QStringLiteral("PortalIv"), kIv);
    }
    // The reply of an availability check ("checkUserName", "checkEmail")
    // or of the portal; an empty body answers status 500.
    static void answer(const std::string& action, const std::string& body)
    {
        if (action == kPortal) {
            // The portal has a path of its own, so its reply is set directly; the status is
            // derived from the body, 500 for an empty one.
            server->answer(kPortalPath, body, body.empty() ? 500 : 200);
            return;
        }
        std::lock_guard lock(checksMutex);
        checks[action] = body;
    }
    std::unique_ptr<CWebAccountDlg> open(int mode)
    {
        auto dlg = std::make_unique<CWebAccountDlg>(main.get());
        // Set before show(), so the dialog appears in that mode: 1 gives the registration form and
        // 2 the sign-in form in these tests.
        dlg->m_nMode = mode;
        dlg->show();
        return dlg;
    }
    static void idle(const CWebAccountDlg& dlg)
    {
        // The wait runs the event loop, which the dialog needs to receive its reply. A timeout is
        // a fatal failure, yet it ends this helper and not the test that called it.
        ASSERT_TRUE(QTest::qWaitFor([&dlg] { return !dlg.IsBusy(); }, kEventWaitMs));
    }
    // The field is left as by the Tab key.
    static void leave(CWebAccountDlg& dlg, const char* name)
    {
        // The event is sent straight to the widget, so the check runs even if the field has no
        // focus and the window is not active. Waiting afterwards makes the hint and flag ready to
        // compare.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(Child<QWidget>(dlg, name), &out);
        idle(dlg);
    }
    static QString hint(const CWebAccountDlg& dlg, const char* field)
    {
        // A hint label is named after its field: "email" has "emailHint".
        return Child<CSkinLabel>(dlg, (std::string(field) + "Hint").c_str())->text();
    }
    static COLORREF hintColor(const CWebAccountDlg& dlg, const char* field)
    {
        return Child<CSkinLabel>(dlg, (std::string(field) + "Hint").c_str())->GetTextColor();
    }
    // The new-member form with every check passed.
    void fillNewMember(CWebAccountDlg& dlg, const QString& email = QStringLiteral("li@shop.cn"))
    {
        // The replies must be in place before the fields are left, because leaving a field sends
        // its request. The password pair is left once, from the repeat field, when both texts are
        // there to compare.
        answer("checkUserName", status("0"));
        answer("checkEmail", status("0"));
        SetText(dlg, "account", QStringLiteral("shop2024"));
        leave(dlg, "account");
        SetText(dlg, "password", QStringLiteral("secret9"));
        SetText(dlg, "repeat", QStringLiteral("secret9"));
        leave(dlg, "repeat");
        SetText(dlg, "email", email);
        leave(dlg, "email");
        ASSERT_TRUE(dlg.AllFieldsValid());
    }
    [[nodiscard]] static std::vector<ServiceServer::Recorded> portalRequests() { return server->requests(kPortalPath); }
    [[nodiscard]] static QString plain(const ServiceServer::Recorded& r)
    {
        // The initialisation vector is taken from the request itself, so decryption also shows
        // that the one sent belongs to the cipher text.
        return CUtil::AesDecrypt(QString::fromStdString(param(r, "cipherCode")), kKey,
                                 QString::fromStdString(param(r, "iv")));
    }

    SsoServices* sso = nullptr;
    static std::unique_ptr<ServiceServer> server;
    static std::mutex checksMutex;
    static std::map<std::string, std::string> checks;
};
std::unique_ptr<ServiceServer> WebAccountDlg::server;
std::mutex WebAccountDlg::checksMutex;
std::map<std::string, std::string> WebAccountDlg::checks;

// ---- Field checks ----

TEST_F(WebAccountDlg, EveryRowStaysAboveTheButtonStrip)
{
    const auto dlg = open(0);
    // The y position where the button strip begins, measured up from the dialog's lower edge.
    const int strip = dlg->height() - dlg->Look().separatorFromBottom;
    for (const char* name : {"account", "password", "repeat", "email", "emailHint"}) {
        const QWidget* w = dlg->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        // QRect::bottom() is the last row inside the widget: with top 10 and height 20 it is 29,
        // which just fits above a strip at 30.
        EXPECT_LE(w->geometry().bottom(), strip - 1) << name;
    }
}

TEST_F(WebAccountDlg, BadAccountsAreRefusedBeforeAnyRequest)
{
    const struct {
        QString account;
        QString hint;
    } cases[] = {
        {QStringLiteral("shop张三"), QStringLiteral("账号不能含有中文.")},
        {QStringLiteral("abc"), QStringLiteral("账号必须是由4~20个字母,数字组成.")},
        {QStringLiteral("ab-cd"), QStringLiteral("账号必须是由4~20个字母,数字组成.")},
    };
    auto dlg = open(1);
    for (const auto& c : cases) {
        SetText(*dlg, "account", c.account);
        leave(*dlg, "account");
        EXPECT_EQ(hint(*dlg, "account"), c.hint) << c.account.toStdString();
        // A COLORREF keeps red in its lowest byte, so 0x0000FF is red.
        EXPECT_EQ(hintColor(*dlg, "account"), 0x0000FFu);
        EXPECT_FALSE(dlg->AccountValid());
    }
    // The rules are applied locally, so not one of the three accounts was sent to the server.
    EXPECT_TRUE(server->requests().empty());
    SetText(*dlg, "account", QString());
    // Emptying the field brings the neutral hint and colour back at once, without the field being
    // left.
    EXPECT_EQ(hint(*dlg, "account"), QStringLiteral("(由4-20个英文字母,数字组成)"));
    EXPECT_EQ(hintColor(*dlg, "account"), 0u);
}

TEST_F(WebAccountDlg, AccountCheckStatuses)
{
    const struct {
        const char* status;
        QString hint;
        COLORREF color;
        bool valid;
    } cases[] = {
        {"0", QStringLiteral("恭喜您！该账号您可以使用。"), 0x0AFF0A, true},
        {"1", QStringLiteral("该账号不合法！"), 0x0000FF, false},
        {"2", QStringLiteral("该账号已存在！"), 0x0000FF, false},
    };
    for (const auto& c : cases) {
        // Forgets the requests of the previous round, so that exactly one is expected below; the
        // handler set in SetUp goes on answering.
        server->clear();
        answer("checkUserName", status(c.status));
        auto dlg = open(1);
        SetText(*dlg, "account", QStringLiteral("Shop2024"));
        leave(*dlg, "account");
        EXPECT_EQ(hint(*dlg, "account"), c.hint) << c.status;
        EXPECT_EQ(hintColor(*dlg, "account"), c.color) << c.status;
        EXPECT_EQ(dlg->AccountValid(), c.valid) << c.status;
        const auto seen = server->requests();
        ASSERT_EQ(seen.size(), 1u);
        // The account is sent as typed, with its capital S.
        EXPECT_EQ(seen[0].target, "/federation/commonservice/ajaxCheck.do?action=checkUserName&partnerId=11650"
                                  "&loginName=Shop2024");
    }
}

TEST_F(WebAccountDlg, AnAccountCheckWithoutUsableReplyTellsOfTheNetwork)
{
    Told told;
    auto dlg = open(1);
    // A good check first, so that the flag is true and the failures below can be seen not to
    // change it.
    answer("checkUserName", status("0"));
    SetText(*dlg, "account", QStringLiteral("shop2024"));
    leave(*dlg, "account");
    ASSERT_TRUE(dlg->AccountValid());
    // Two kinds of unusable reply: an empty body, answered with status 500, and a well-formed one
    // with status 200 that lacks a status element.
    for (const std::string& body : {std::string(), std::string("<reply><message>busy</message></reply>")}) {
        told.clear();
        answer("checkUserName", body);
        leave(*dlg, "account");
        EXPECT_EQ(told.messages, QStringList{QStringLiteral("网络出现故障,请稍候重试!")});
        EXPECT_EQ(told.icons, QList<int>{48});
        // The flag keeps its last value.
        EXPECT_TRUE(dlg->AccountValid());
    }
}

TEST_F(WebAccountDlg, EmailRulesAndStatuses)
{
    auto dlg = open(1);
    for (const QString& bad : {QStringLiteral("li.shop.cn"), QStringLiteral("li@shop")}) {
        SetText(*dlg, "email", bad);
        leave(*dlg, "email");
        EXPECT_EQ(hint(*dlg, "email"), QStringLiteral("请输入正确的邮箱!"));
        EXPECT_FALSE(dlg->EmailValid());
    }
    // Neither address got past the local rule, so no check was sent.
    EXPECT_TRUE(server->requests().empty());
    SetText(*dlg, "email", QString());
    EXPECT_EQ(hint(*dlg, "email"), QStringLiteral("(邮箱用于密码忘时找回密码！)"));

    const struct {
        const char* status;
        QString hint;
        bool valid;
    } cases[] = {
        {"0", QStringLiteral("恭喜您！该邮箱合法有效!"), true},
        {"1", QStringLiteral("请输入正确的邮箱!"), false},
        {"2", QStringLiteral("该邮箱已经存在!"), false},
    };
    for (const auto& c : cases) {
        server->clear();
        answer("checkEmail", status(c.status));
        // The plus sign shows the encoding: left bare in a query it could be read as a space, so
        // it has to travel as %2B.
        SetText(*dlg, "email", QStringLiteral("li+1@shop.cn"));
        leave(*dlg, "email");
        EXPECT_EQ(hint(*dlg, "email"), c.hint) << c.status;
        EXPECT_EQ(dlg->EmailValid(), c.valid) << c.status;
        const auto seen = server->requests();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].target, "/federation/commonservice/ajaxCheck.do?action=checkEmail&partnerId=11650"
                                  "&email=li%2B1%40shop%2Ecn");
    }
    // No usable reply changes nothing.
    answer("checkEmail", std::string());
    // The field still holds the text of the last row, whose status 2 set the hint; a failed email
    // check keeps it, and shows no message box here.
    leave(*dlg, "email");
    EXPECT_EQ(hint(*dlg, "email"), QStringLiteral("该邮箱已经存在!"));
}

TEST_F(WebAccountDlg, PasswordAndRepeatRules)
{
    auto dlg = open(1);
    SetText(*dlg, "password", QStringLiteral("12345"));
    leave(*dlg, "password");
    EXPECT_EQ(hint(*dlg, "password"), QStringLiteral("密码不能少于6或多于20个字符!"));

    SetText(*dlg, "password", QStringLiteral("123456"));
    leave(*dlg, "password");
    EXPECT_EQ(hint(*dlg, "password"), QStringLiteral("您输入的密码有效."));
    EXPECT_EQ(hintColor(*dlg, "password"), 0x00FF00u);
    // The hint judges the password by itself, while the flag also needs a matching repeat, which
    // is still empty.
    EXPECT_FALSE(dlg->PasswordValid());

    SetText(*dlg, "repeat", QStringLiteral("654321"));
    // Leaving the password with a different repeat empties the repeat box and asks for it again,
    // so a stale repeat cannot stay behind.
    leave(*dlg, "password");
    EXPECT_EQ(hint(*dlg, "password"), QStringLiteral("请重新输入密码！"));
    EXPECT_EQ(Child<CSkinEdit>(*dlg, "repeat")->text(), QString());
    EXPECT_EQ(hint(*dlg, "repeat"), QStringLiteral("请输入确认密码！"));
    EXPECT_EQ(hintColor(*dlg, "repeat"), 0x0000FFu);
    EXPECT_FALSE(dlg->PasswordValid());

    SetText(*dlg, "repeat", QStringLiteral("123456"));
    leave(*dlg, "repeat");
    // Leaving the repeat field judges the pair, so the password's hint is renewed as well.
    EXPECT_EQ(hint(*dlg, "password"), QStringLiteral("您输入的密码有效."));
    EXPECT_EQ(hint(*dlg, "repeat"), QStringLiteral("密码输入成功."));
    EXPECT_TRUE(dlg->PasswordValid());

    // Equal but too short.
    SetText(*dlg, "password", QStringLiteral("12345"));
    SetText(*dlg, "repeat", QStringLiteral("12345"));
    leave(*dlg, "repeat");
    // The texts are equal, but five characters miss the minimum of six; the repeat field then
    // shows the same hint as for a mismatch.
    EXPECT_EQ(hint(*dlg, "repeat"), QStringLiteral("两次输入的密码不一样!"));
    EXPECT_FALSE(dlg->PasswordValid());

    SetText(*dlg, "repeat", QString());
    EXPECT_EQ(hint(*dlg, "repeat"), QStringLiteral("(请输入确认密码)"));
    EXPECT_EQ(hintColor(*dlg, "repeat"), 0u);
    EXPECT_TRUE(server->requests().empty());
}

// ---- Sign-in ----

TEST_F(WebAccountDlg, SignInSendsTheEncryptedRequestAndStoresTheAccount)
{
    Told told;
    answer(kPortal, "<reply><status>0</status><attr name=\"userNum\">880012</attr></reply>");
    auto dlg = open(2);
    EXPECT_FALSE(dlg->IsNewMember());
    // Chosen for its XML special characters, which must be escaped in the request but reach the
    // database, the dialog and the single sign-on unescaped.
    const QString password = QStringLiteral("p&<w>d\"1");
    SetText(*dlg, "signAccount", QStringLiteral("zhang01"));
    SetText(*dlg, "signPassword", password);
    dlg->OnButtonRegister();
    idle(*dlg);

    const auto seen = portalRequests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(param(seen[0], "partnerId"), "11650");
    EXPECT_EQ(param(seen[0], "alg"), "0");
    EXPECT_EQ(param(seen[0], "iv"), kIv.toStdString());
    // The request is compared character by character, including the single carriage returns and
    // the spaces around the equals sign.
    EXPECT_EQ(plain(seen[0]), QStringLiteral("<?xml version=\"1.0\" encoding = \"utf-8\"?>\r<request>\r"
                                             "<type>bindToPartner</type>\r<data>\r<attr name=\"userAccount\">zhang01"
                                             "</attr><attr name=\"password\">p&amp;&lt;w&gt;d&quot;1</attr>"
                                             "</data></request>"));

    const CppSQLite3Query q = db.execQuery(
        QStringLiteral("select UserName, ifnull(Password,'') as Password, Email, UserNumber from OnlineUser"));
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.fieldValue(QStringLiteral("UserName")), QStringLiteral("zhang01"));
    // The sign-in form has no email box, so a placeholder is stored.
    EXPECT_EQ(q.fieldValue(QStringLiteral("Email")), QStringLiteral("未填"));
    EXPECT_EQ(q.fieldValue(QStringLiteral("UserNumber")), QStringLiteral("880012"));
    EXPECT_EQ(q.fieldValue(QStringLiteral("Password")), QString());
    // The table's Password column stays empty, and the password is read back through CSysBLL
    // instead.
    EXPECT_EQ(CSysBLL().GetOnlineUserPassword(db), password);

    EXPECT_EQ(told.messages, QStringList{QStringLiteral("登录成功!")});
    EXPECT_EQ(told.icons, QList<int>{16});
    EXPECT_TRUE(dlg->m_bSucceeded);
    EXPECT_EQ(dlg->m_strAccount, QStringLiteral("zhang01"));
    EXPECT_EQ(dlg->m_strPassword, password);
    EXPECT_EQ(main->m_strWebAccount, QStringLiteral("zhang01"));
    EXPECT_EQ(main->m_strWebPassword, password);
    EXPECT_FALSE(main->m_bWebRegistered);
    EXPECT_EQ(sso->sso, QStringList{QStringLiteral("zhang01|") + password + QLatin1Char('|')});
    EXPECT_FALSE(dlg->isVisible());
    // The dialog closes with Rejected even after a success, so a caller has to read m_bSucceeded
    // and not the result code.
    EXPECT_EQ(dlg->result(), QDialog::Rejected);

    // Writes the log out before it is read, as entries still waiting would make the checks below
    // pass without meaning.
    CSuperLog::WriteLogToFile();
    const QString log = folder.logText();
    EXPECT_FALSE(log.contains(kKey));
    EXPECT_FALSE(log.contains(password));
    EXPECT_FALSE(log.contains(QString::fromStdString(param(seen[0], "cipherCode"))));
}

TEST_F(WebAccountDlg, SignInStatusesOtherThanSuccess)
{
    const struct {
        std::string reply;
        QString balloon;
        QString message;
        const char* focus;
        bool closes;
    } cases[] = {
        {status("1"), QStringLiteral("该账号不存在！"), {}, "signPassword", false},
        {status("2"), QStringLiteral("请输入正确的密码！"), {}, "signPassword", false},
        {std::string(), {}, QStringLiteral("网络出现故障!"), nullptr, false},
        {status("7"), {}, {}, nullptr, true},
    };
    for (const auto& c : cases) {
        // A recorder per round, so messages of one row do not show up in the next.
        Told told;
        server->clear();
        answer(kPortal, c.reply);
        auto dlg = open(2);
        SetText(*dlg, "signAccount", QStringLiteral("zhang01"));
        SetText(*dlg, "signPassword", QStringLiteral("secret9"));
        dlg->OnButtonRegister();
        idle(*dlg);
        EXPECT_EQ(portalRequests().size(), 1u);
        EXPECT_EQ(dlg->Balloon().Text(), c.balloon) << c.reply;
        // A row without a message expects no box at all. Status 7 is such a row: the dialog closes
        // without a word, and m_bSucceeded stays false.
        EXPECT_EQ(told.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.reply;
        if (c.focus) {
            EXPECT_EQ(dlg->focusWidget(), Child<QWidget>(*dlg, c.focus)) << c.reply;
        }
        EXPECT_EQ(dlg->isVisible(), !c.closes) << c.reply;
        EXPECT_FALSE(dlg->m_bSucceeded);
        // No account may be stored after a failed sign-in, whichever way it failed.
        EXPECT_EQ(CSysBLL().isRegister(db), 0);
        EXPECT_TRUE(sso->sso.isEmpty());
    }
}

TEST_F(WebAccountDlg, ATooShortAccountOrPasswordSendsNothing)
{
    auto dlg = open(2);
    SetText(*dlg, "signAccount", QStringLiteral("abc"));
    SetText(*dlg, "signPassword", QStringLiteral("secret9"));
    dlg->OnButtonRegister();
    // "abc" is one short of the four characters an account needs; below, "12345" is one short of
    // the six for a password.
    EXPECT_EQ(dlg->Balloon().Text(), QStringLiteral("请输入账号！"));
    SetText(*dlg, "signAccount", QStringLiteral("abcd"));
    SetText(*dlg, "signPassword", QStringLiteral("12345"));
    dlg->OnButtonRegister();
    EXPECT_EQ(dlg->Balloon().Text(), QStringLiteral("请输入正确的密码！"));
    // Nothing was started, so there is no idle() to wait for before the requests are counted.
    EXPECT_FALSE(dlg->IsBusy());
    EXPECT_TRUE(server->requests().empty());
}

// ---- Registration ----

TEST_F(WebAccountDlg, RegistrationStoresTheAccountAndSignsItOn)
{
    Told told;
    auto dlg = open(1);
    // The ampersand in the address must be escaped in the request and stored plain.
    fillNewMember(*dlg, QStringLiteral("li&wu@shop.cn"));
    answer(kPortal, "<reply><status>0</status><attr name=\"userNum\">990001</attr></reply>");
    dlg->OnButtonRegister();
    idle(*dlg);
    const auto seen = portalRequests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(plain(seen[0]), QStringLiteral("<?xml version=\"1.0\" encoding = \"utf-8\"?>\r<request>\r"
                                             "<type>userSync</type>\r<data>\r<attr name=\"userAccount\">shop2024"
                                             "</attr><attr name=\"password\">secret9</attr><attr name=\"email\">"
                                             "li&amp;wu@shop.cn</attr></data></request>"));
    EXPECT_EQ(told.messages, QStringList{QStringLiteral("注册成功！")});
    EXPECT_EQ(told.icons, QList<int>{16});
    EXPECT_TRUE(dlg->m_bSucceeded);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(main->m_bWebRegistered);
    EXPECT_EQ(main->m_strWebAccount, QStringLiteral("shop2024"));
    EXPECT_EQ(sso->sso, QStringList{QStringLiteral("shop2024|secret9|")});
    EXPECT_EQ(db.execScalarStr(QStringLiteral("select UserNumber from OnlineUser")), QStringLiteral("990001"));
    EXPECT_EQ(db.execScalarStr(QStringLiteral("select Email from OnlineUser")), QStringLiteral("li&wu@shop.cn"));
    EXPECT_EQ(db.execScalarStr(QStringLiteral("select ifnull(Password,'') from OnlineUser")), QString());
    // The one secret in the keyring after registering, while the Password column above is empty.
    EXPECT_EQ(keyring.size(), 1);
    CSuperLog::WriteLogToFile();
    EXPECT_FALSE(folder.logText().contains(QStringLiteral("secret9")));
}

TEST_F(WebAccountDlg, ARefusedRegistrationKeepsTheDialog)
{
    // A refusal by the portal and a server error lead to the same message, and the dialog stays
    // open for another try.
    for (const std::string& reply : {status("3"), std::string()}) {
        Told told;
        auto dlg = open(1);
        fillNewMember(*dlg);
        answer(kPortal, reply);
        dlg->OnButtonRegister();
        idle(*dlg);
        EXPECT_EQ(told.messages, QStringList{QStringLiteral("注册失败！")});
        EXPECT_EQ(told.icons, QList<int>{48});
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_FALSE(dlg->m_bSucceeded);
        EXPECT_FALSE(main->m_bWebRegistered);
        EXPECT_TRUE(sso->sso.isEmpty());
    }
}

TEST_F(WebAccountDlg, ARegistrationNotSavedLocallyIsNotPlainSuccess)
{
    Told told;
    auto dlg = open(1);
    fillNewMember(*dlg);
    // Dropped after the checks have passed, so that the portal accepts the account but storing it
    // here fails.
    db.execDML(QStringLiteral("drop table OnlineUser"));
    answer(kPortal, status("0"));
    dlg->OnButtonRegister();
    idle(*dlg);
    ASSERT_EQ(told.messages.size(), 1);
    EXPECT_TRUE(told.messages[0].startsWith(QStringLiteral("注册成功，但账号未能保存到本机：")));
    // Longer than the fixed sentence: the reason for the failure has to follow it.
    EXPECT_GT(told.messages[0].size(), QStringLiteral("注册成功，但账号未能保存到本机：").size());
    // The account exists on the server by now, so the registration still counts as done.
    EXPECT_TRUE(dlg->m_bSucceeded);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(WebAccountDlg, RegistrationNamesTheFirstFailingField)
{
    auto dlg = open(1);
    dlg->OnButtonRegister();
    EXPECT_EQ(dlg->Balloon().Text(), QStringLiteral("请输入注册账号！"));
    fillNewMember(*dlg);
    // Changing the text withdraws the earlier approval, which was for shop2024. The field is not
    // left, so no new check runs, and submitting names the account as wrong rather than missing.
    SetText(*dlg, "account", QStringLiteral("shop2025"));
    dlg->OnButtonRegister();
    EXPECT_EQ(dlg->Balloon().Text(), QStringLiteral("账号有误！请重新输入！"));
    EXPECT_TRUE(portalRequests().empty());
}

// ---- Modes and keyboard ----

TEST_F(WebAccountDlg, SwitchingModesKeepsTextsAndFlags)
{
    auto dlg = open(1);
    fillNewMember(*dlg);
    SetText(*dlg, "signAccount", QStringLiteral("zhang01"));
    QTest::mouseClick(Child<CGrapRadioBox>(*dlg, "existing"), Qt::LeftButton);
    // The click may take the focus from a field and so start its check; the mode is compared once
    // that has ended.
    idle(*dlg);
    EXPECT_FALSE(dlg->IsNewMember());
    EXPECT_FALSE(Child<QWidget>(*dlg, "account")->isVisible());
    EXPECT_TRUE(Child<QWidget>(*dlg, "signAccount")->isVisible());
    EXPECT_EQ(Child<QPushButton>(*dlg, "confirm")->text(), QStringLiteral("登 录"));
    QTest::mouseClick(Child<CGrapRadioBox>(*dlg, "newMember"), Qt::LeftButton);
    idle(*dlg);
    EXPECT_TRUE(dlg->IsNewMember());
    EXPECT_EQ(Child<QPushButton>(*dlg, "confirm")->text(), QStringLiteral("注 册"));
    EXPECT_EQ(Child<CSkinEdit>(*dlg, "account")->text(), QStringLiteral("shop2024"));
    EXPECT_EQ(Child<CSkinEdit>(*dlg, "email")->text(), QStringLiteral("li@shop.cn"));
    EXPECT_EQ(Child<CSkinEdit>(*dlg, "signAccount")->text(), QStringLiteral("zhang01"));
    // The checks passed earlier still hold after going to sign-in and back, so the user need not
    // repeat them.
    EXPECT_TRUE(dlg->AllFieldsValid());
}

TEST_F(WebAccountDlg, EnterInTheRepeatFieldDoesNothing)
{
    auto dlg = open(1);
    SetText(*dlg, "password", QStringLiteral("secret9"));
    SetText(*dlg, "repeat", QStringLiteral("secret9"));
    auto* repeat = Child<QWidget>(*dlg, "repeat");
    repeat->setFocus();
    // Return must neither submit nor move on from here: no request, no balloon and an open dialog.
    QTest::keyClick(repeat, Qt::Key_Return);
    EXPECT_FALSE(dlg->IsBusy());
    EXPECT_TRUE(server->requests().empty());
    EXPECT_EQ(dlg->Balloon().Text(), QString());
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(WebAccountDlg, EnterInTheEmailFieldRunsThePendingChecksAndSubmits)
{
    Told told;
    answer("checkUserName", status("0"));
    answer("checkEmail", status("0"));
    answer(kPortal, status("0"));
    auto dlg = open(1);
    auto* email = Child<CSkinEdit>(*dlg, "email");
    // Focused before the texts are set, so the other fields are not left one by one and their
    // checks are still pending when Return is pressed.
    email->setFocus();
    SetText(*dlg, "account", QStringLiteral("shop2024"));
    SetText(*dlg, "password", QStringLiteral("secret9"));
    SetText(*dlg, "repeat", QStringLiteral("secret9"));
    SetText(*dlg, "email", QStringLiteral("li@shop.cn"));
    QTest::keyClick(email, Qt::Key_Return);
    // One key press sets off three requests in turn, so the test waits for the dialog to close and
    // not for a single request.
    EXPECT_TRUE(QTest::qWaitFor([&dlg] { return !dlg->isVisible(); }, kEventWaitMs));
    idle(*dlg);
    QStringList actions;
    for (const auto& r : server->requests())
        actions << QString::fromStdString(r.path == kPortalPath ? std::string("portal") : param(r, "action"));
    // The order matters: the portal may be asked once both checks have passed.
    EXPECT_EQ(actions, (QStringList{QStringLiteral("checkUserName"), QStringLiteral("checkEmail"),
                                    QStringLiteral("portal")}));
    EXPECT_EQ(told.messages, QStringList{QStringLiteral("注册成功！")});
    EXPECT_TRUE(dlg->m_bSucceeded);
}

TEST_F(WebAccountDlg, InputIsIgnoredWhileARequestRuns)
{
    auto dlg = open(1);
    answer("checkUserName", status("0"));
    SetText(*dlg, "account", QStringLiteral("shop2024"));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // Sent by hand instead of through leave(), which would wait for the answer, while this test
    // needs the time before it.
    QApplication::sendEvent(Child<QWidget>(*dlg, "account"), &out);
    ASSERT_TRUE(dlg->IsBusy());
    QCoreApplication::processEvents();
    // Without an override cursor the pointer is null, so the arrow stands in and the comparison
    // fails instead of crashing.
    EXPECT_EQ(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor,
              Qt::WaitCursor);
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    // Escape would close the dialog and must be ignored while the request runs; the same key
    // closes it below once the answer is in.
    EXPECT_TRUE(dlg->isVisible());
    idle(*dlg);
    // The wait cursor is application-wide, so it has to be taken back when the request ends.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(dlg->AccountValid());
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
}

}  // namespace

namespace {

// Pressing the submit button takes the focus from the account field, which
// starts its check; the submit follows the answer instead of being lost.
TEST_F(WebAccountDlg, ASubmitPressedWhileAFieldIsCheckedFollowsTheAnswer)
{
    Told told;
    auto dlg = open(1);
    fillNewMember(*dlg);
    answer(kPortal, status("0"));
    // Makes the account unchecked again; the reply "0" set by fillNewMember() still answers the
    // new check.
    SetText(*dlg, "account", QStringLiteral("shop2025"));
    dlg->activateWindow();
    Child<QWidget>(*dlg, "account")->setFocus();
    // This test relies on a real change of focus, which needs an active window, unlike the events
    // that leave() sends.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    QTest::mouseClick(Child<QWidget>(*dlg, "confirm"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&dlg] { return !dlg->isVisible(); }, kEventWaitMs));
    EXPECT_EQ(told.messages, QStringList{QStringLiteral("注册成功！")});
    // The account registered is the one typed last, so the submit used the new text and its new
    // check.
    EXPECT_EQ(main->m_strWebAccount, QStringLiteral("shop2025"));
}

}  // namespace
