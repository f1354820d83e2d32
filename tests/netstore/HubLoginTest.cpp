// The hub page and the marketplace login: the commands, the login's button
// states against the stand-in proxy, and the follow-up after a login.
#include "CTBLoginDlg.h"
#include "EventWait.h"
#include "NetStoreFixture.h"

#include <CSkinBtn.h>

#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A command dialog that only counts its runs.
class CountingDialog : public QDialog {
public:
    explicit CountingDialog(int& runs) : m_runs(runs) {}
    // Refers to an element of HubLogin::runs, so the count survives the dialog, and the array must
    // outlive it.
    int& m_runs;
};

// A test triggers a command on the hub and then reads runs, logins and the requests at the proxy.
// The login that may come first is stepped through by driveLogin, which a test replaces to take
// another path.
class HubLogin : public NetStoreFixture {
protected:
    void SetUp() override
    {
        NetStoreFixture::SetUp();
        for (int c = 1; c <= CTBDataSyncDlg::kCommandCount; ++c)
            hub->SetCommandDialog(c, [this, c](CTBDataSyncDlg&) -> std::unique_ptr<QDialog> {
                // Each run of a command asks for a new dialog, and all the dialogs of one command
                // count into the same element.
                return std::make_unique<CountingDialog>(runs[size_t(c)]);
            });
        // A login is run through its steps; a command dialog is counted.
        runDialog = [this](QDialog& dialog) {
            if (auto* login = qobject_cast<CTBLoginDlg*>(&dialog)) {
                // The timer would ask for the key by itself. Stopped, it leaves the explicit
                // GenerateKey() of the steps as the one request for a key.
                login->KeyTimer().stop();
                ++logins;
                if (driveLogin)
                    driveLogin(*login);
            } else if (auto* counting = dynamic_cast<CountingDialog*>(&dialog)) {
                // CountingDialog declares no Q_OBJECT, so it is recognised by dynamic_cast where
                // the login can use qobject_cast.
                ++counting->m_runs;
            }
        };
        driveLogin = [](CTBLoginDlg& login) {
            // The key has to come first, because a click before it does nothing.
            login.GenerateKey();
            login.OnButtonLogin();  // opens the page
            login.OnButtonLogin();  // confirms
        };
    }
    // Indexed by the command number. The commands are 1 to 5, so six elements are needed and index
    // 0 stays unused.
    std::array<int, 6> runs{};
    int logins = 0;
    std::function<void(CTBLoginDlg&)> driveLogin;
};

TEST_F(HubLogin, ALoginStartedFromEachCommandRunsThatCommandOnce)
{
    answerLogin();
    for (int c = 1; c <= CTBDataSyncDlg::kCommandCount; ++c) {
        // Without the account each command has to log in anew. logins is not reset, so five
        // commands add up to the 5 checked at the end.
        main->m_strStoreAccount.clear();
        runs.fill(0);
        // Both controls of a command run it; the picture here.
        hub->PictureButton(c)->click();
        for (int other = 1; other <= CTBDataSyncDlg::kCommandCount; ++other)
            EXPECT_EQ(runs[size_t(other)], other == c ? 1 : 0) << "command " << c << " ran " << other;
        EXPECT_EQ(uses(CTBDataSyncDlg::OperationOf(c)), 1) << c;
    }
    EXPECT_EQ(logins, 5);
    EXPECT_EQ(uses(QStringLiteral("411")), 5);
    EXPECT_TRUE(main->calls.contains(QStringLiteral("StartStoreKeepAlive(acc1)")));
    EXPECT_EQ(hub->Account(), QStringLiteral("acc1"));
}

TEST_F(HubLogin, ASecondCommandRunsWithoutAnotherLogin)
{
    answerLogin();
    hub->TextButton(CTBDataSyncDlg::kOrders)->click();
    hub->TextButton(CTBDataSyncDlg::kShop)->click();
    EXPECT_EQ(logins, 1);
    // The index is the command number: kShop is 1 and kOrders is 3.
    EXPECT_EQ(runs[1], 1);
    EXPECT_EQ(runs[3], 1);
    EXPECT_EQ(uses(QStringLiteral("450")), 1);
    EXPECT_EQ(uses(QStringLiteral("452")), 1);
}

TEST_F(HubLogin, ACommandWithoutItsDialogDoesNothing)
{
    // An account is held so that the missing dialog is the sole reason for nothing to run.
    main->m_strStoreAccount = QStringLiteral("held");
    hub->SetCommandDialog(CTBDataSyncDlg::kRefunds, {});
    hub->OnSyncRefunds();
    // 0 and 6 lie just outside the commands 1 to 5 and must be ignored.
    hub->RunCommand(0);
    hub->RunCommand(6);
    EXPECT_EQ(logins, 0);
    EXPECT_EQ(uses(QStringLiteral("454")), 0);
}

TEST_F(HubLogin, LayoutFromTheMiddleAndKeysSwallowed)
{
    hub->show();
    hub->resize(900, 600);
    QApplication::processEvents();
    // The row starts 220 left of and 90 above the middle of the page. At 900 by 600 the middle is
    // (450, 300), which gives (230, 210).
    EXPECT_EQ(hub->PictureButton(1)->geometry(), QRect(230, 210, 64, 64));
    // The pictures are 104 apart, so the fifth starts at 230 + 416 = 646.
    EXPECT_EQ(hub->PictureButton(5)->geometry(), QRect(230 + 4 * 104, 210, 64, 64));
    // A text starts 20 left of its picture and 66 below the picture's top, 210 + 66 = 276.
    EXPECT_EQ(hub->TextButton(2)->geometry(), QRect(230 + 104 - 20, 276, 104, 20));
    EXPECT_EQ(hub->TitleButton()->geometry(), QRect(20, 5, 100, 24));
    EXPECT_EQ(hub->TextButton(2)->text(), QStringLiteral("同步商品信息"));
    hub->resize(200, 100);
    QApplication::processEvents();
    // The offsets hold on a small page too: at 200 by 100 the first picture lands at (-120, -40),
    // with no limit at the edge.
    EXPECT_EQ(hub->PictureButton(1)->geometry().topLeft(), QPoint(100 - 220, 50 - 90));
    for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(hub.get(), &press);
        EXPECT_TRUE(press.isAccepted());
    }
    EXPECT_TRUE(hub->isVisible());
    EXPECT_EQ(logins, 0);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(HubLogin, LoginButtonStates)
{
    answerLogin("acc1", "https://auth.example.com/p?k=1");
    // Has to follow answerLogin(), whose own answer for /ec/auth it replaces.
    reply("/ec/auth", R"({"AuthResult":{"errorcode":"1"}})");
    driveLogin = [this](CTBLoginDlg& login) {
        EXPECT_EQ(login.State(), CTBLoginDlg::kWaitingKey);
        login.OnButtonLogin();  // before the key: nothing
        EXPECT_TRUE(opened.isEmpty());
        login.GenerateKey();
        EXPECT_EQ(login.State(), CTBLoginDlg::kKeyIssued);
        EXPECT_EQ(login.LoginButton()->text(), QStringLiteral("登录淘宝网"));
        EXPECT_EQ(login.MessageLine(), QStringLiteral("您需要先登录淘宝网，才能使用“数据同步”服务。"));
        login.OnButtonLogin();
        EXPECT_EQ(opened, QStringList{QStringLiteral("https://auth.example.com/p?k=1")});
        EXPECT_EQ(login.LoginButton()->text(), QStringLiteral("确  认"));
        // Not finished in the browser yet: silent, and asked again.
        login.OnButtonLogin();
        login.OnButtonLogin();
        EXPECT_EQ(login.State(), CTBLoginDlg::kPageOpened);
        // The click that opened the page sent no confirmation; the two after it sent one each.
        EXPECT_EQ(proxy.requests("/ec/auth").size(), 2u);
        EXPECT_TRUE(boxes.shown.isEmpty());
        // The key went stale: a new one is asked for.
        reply("/ec/auth", R"({"AuthResult":{"errorcode":"-1"}})");
        login.OnButtonLogin();
        EXPECT_EQ(proxy.requests("/ec/generatekey").size(), 2u);
        EXPECT_EQ(login.State(), CTBLoginDlg::kKeyIssued);
        EXPECT_EQ(login.LoginButton()->text(), QStringLiteral("登录淘宝网"));
        // Now it goes through.
        reply("/ec/auth", R"({"AuthResult":{"errorcode":"0"}})");
        // The new key put the login back to kKeyIssued, so two clicks are needed: one opens the
        // page again, the next confirms.
        login.OnButtonLogin();
        login.OnButtonLogin();
    };
    hub->OnSyncProducts();
    // The command that started the login runs once it has succeeded.
    EXPECT_EQ(runs[2], 1);
    EXPECT_EQ(uses(QStringLiteral("411")), 1);
    EXPECT_EQ(main->calls.filter(QStringLiteral("StartStoreKeepAlive")), QStringList{QStringLiteral("StartStoreKeepAlive(acc1)")});
}

TEST_F(HubLogin, NoUsableKeyReplyOffersARetry)
{
    reply("/ec/generatekey", "not json");
    driveLogin = [this](CTBLoginDlg& login) {
        login.GenerateKey();
        EXPECT_EQ(login.State(), CTBLoginDlg::kFailed);
        EXPECT_EQ(login.LoginButton()->text(), QStringLiteral("重试"));
        EXPECT_EQ(login.MessageLine(), QStringLiteral("无法连接到拓屿网，请确认网络是否畅通！"));
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("错误信息"));
        EXPECT_EQ(boxes.shown[0].text, QStringLiteral("无法连接到拓屿网，请确认网络是否畅通！"));
        EXPECT_TRUE(login.Account().isEmpty());
        // The retry does not ask at once but starts the timer again, which is stopped here before
        // it can fire.
        login.OnButtonLogin();
        EXPECT_TRUE(login.KeyTimer().isActive());
        login.KeyTimer().stop();
        // Closing without an account ends the login as failed, so the command behind it must not
        // run.
        login.OnClose();
    };
    hub->OnSyncShop();
    EXPECT_EQ(runs[1], 0);
    EXPECT_TRUE(main->calls.filter(QStringLiteral("StartStoreKeepAlive")).isEmpty());
    EXPECT_EQ(uses(QStringLiteral("411")), 0);
}

TEST_F(HubLogin, AuthFailuresKeepTheDialogOpen)
{
    answerLogin();
    driveLogin = [this](CTBLoginDlg& login) {
        login.GenerateKey();
        login.OnButtonLogin();
        reply("/ec/auth", "Error");
        login.OnButtonLogin();
        EXPECT_EQ(login.State(), CTBLoginDlg::kPageOpened);
        // An error from the service keeps the page state, so the same button can confirm again;
        // just its text changes to 重  试.
        reply("/ec/auth", R"({"error-message":{"message":"授权失败","code":"9"}})");
        login.OnButtonLogin();
        EXPECT_EQ(login.LoginButton()->text(), QStringLiteral("重  试"));
        EXPECT_EQ(login.State(), CTBLoginDlg::kPageOpened);
        // Readable JSON without AuthResult goes further than the two answers before it: the login
        // fails and forgets its account.
        reply("/ec/auth", R"({"other":1})");
        login.OnButtonLogin();
        EXPECT_EQ(login.State(), CTBLoginDlg::kFailed);
        EXPECT_TRUE(login.Account().isEmpty());
        login.OnClose();
    };
    hub->OnSyncShop();
    // One box for each of the three answers, in order. The caption is the service's message where
    // it gave one, otherwise 错误信息.
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("错误信息"), QStringLiteral("授权失败"), QStringLiteral("错误信息")}));
    EXPECT_EQ(runs[1], 0);
    // The main window holds no account after the unreadable answer.
    EXPECT_TRUE(main->m_strStoreAccount.isEmpty());
}

TEST_F(HubLogin, AnEncodedAccountAndNoLocalProgram)
{
    answerLogin("a&b=c", "file:///bin/sh");
    driveLogin = [this](CTBLoginDlg& login) {
        login.GenerateKey();
        EXPECT_EQ(login.Account(), QStringLiteral("a&b=c"));
        // The account of the reply is kept but the file address is dropped, so the click below has
        // no page to open and the state stays at kKeyIssued.
        EXPECT_TRUE(login.AuthUrl().isEmpty());
        login.OnButtonLogin();
        EXPECT_EQ(login.State(), CTBLoginDlg::kKeyIssued);
        login.OnClose();
    };
    hub->OnSyncShop();
    EXPECT_TRUE(opened.isEmpty());
    // A page that is a web page lets the confirmation carry the account.
    answerLogin("a&b=c");
    driveLogin = [](CTBLoginDlg& login) {
        login.GenerateKey();
        login.OnButtonLogin();
        login.OnButtonLogin();
    };
    hub->OnSyncShop();
    const auto auth = proxy.requests("/ec/auth");
    // The first login never opened a page and so sent no confirmation; the one request is the
    // second login's.
    ASSERT_EQ(auth.size(), 1u);
    // Unescaped, the & would end the parameter after "a". As %26 and %3D the account reaches the
    // service whole.
    EXPECT_NE(auth[0].target.find("twaccount=a%26b%3Dc"), std::string::npos) << auth[0].target;
    EXPECT_EQ(auth[0].params.find("twaccount")->second, "a&b=c");
    EXPECT_EQ(runs[1], 1);
}

TEST_F(HubLogin, TheKeyIsAskedForAfterOpening)
{
    answerLogin();
    // Built directly and not run by the hub, so runDialog does not stop its timer.
    CTBLoginDlg login(*hub, CTBDataSyncDlg::kShop);
    EXPECT_TRUE(login.KeyTimer().isActive());
    EXPECT_EQ(login.KeyTimer().interval(), 100);
    EXPECT_EQ(login.windowTitle(), QStringLiteral("钧衡簿-淘宝账号登录"));
    // The wait processes events, which lets the timer fire and the key be fetched without a call
    // to GenerateKey() from the test.
    ASSERT_TRUE(QTest::qWaitFor([&login] { return login.State() == int(CTBLoginDlg::kKeyIssued); }, kEventWaitMs));
    EXPECT_EQ(proxy.requests("/ec/generatekey").size(), 1u);
}

}  // namespace
