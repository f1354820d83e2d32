// The SMS window: account modes, counts, the checks of a send, the send by
// the web service with its results, closing during a send, the modem method.
#include "SmsFixture.h"

#include <MsgBoxRecorder.h>

#include "CAddressBookDlg.h"
#include "CBalloonTip.h"
#include "CCustomerBLL.h"
#include "CGrapChexBox.h"
#include "CSkinBtn.h"
#include "CSkinEdit.h"
#include "CSkinLabel.h"
#include "CSysBLL.h"
#include "CSkinLink.h"
#include "EventWait.h"
#include "ModemSimulator.h"
#include "UserLoginRequest.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

namespace {

// The helpers return only after the window's workers are idle, so a test can read labels, tips and
// posted bodies straight afterwards. A test that has to look at the window while it is busy clicks
// the button itself instead of calling Send.
class SendSMSDlgTest : public SmsFixture {
protected:
    // Opens the window and lets its first balance arrive.
    std::unique_ptr<CSendSMSDlg> OpenWithBalance()
    {
        auto dlg = OpenWindow();
        // The first balance query hangs on a one-second timer. The timers are manual, so it starts
        // only when the test moves the clock, and WaitIdle then lets the reply reach the label.
        timers->Advance(1000);
        EXPECT_TRUE(WaitIdle(*dlg));
        return dlg;
    }
    static void Fill(CSendSMSDlg& dlg, const QString& numbers, const QString& content)
    {
        dlg.NumbersEdit()->SetText(numbers);
        dlg.ContentEdit()->setPlainText(content);
    }
    static void Send(CSendSMSDlg& dlg)
    {
        QTest::mouseClick(dlg.SendButton(), Qt::LeftButton);
        EXPECT_TRUE(WaitIdle(dlg));
    }
};

TEST_F(SendSMSDlgTest, ASendGoesOpenBalanceSendBalance)
{
    const auto dlg = OpenWithBalance();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("钧衡簿-发送手机短信"));
    EXPECT_EQ(dlg->BalanceLabel()->text(), QStringLiteral("5.00元"));
    // Drops the balance query made on opening, so that bodies[0] is the first request of the send
    // itself.
    server.clear();
    dlg->SignEdit()->SetText(QStringLiteral("店"));
    ASSERT_EQ(dlg->SignBox()->GetCheck(), 1);
    // Mixes a full-width comma and a full-width semicolon as separators. The last number has only
    // ten digits and is left out of mobileNum, without stopping the send to the other two.
    Fill(*dlg, QStringLiteral("13800000001，13800000002；1380000000"), QStringLiteral("你好"));
    Send(*dlg);
    const QStringList bodies = Bodies();
    ASSERT_EQ(bodies.size(), 4);
    EXPECT_EQ(bodies[0], QStringLiteral("action=openCommService&sysCode=JHB$170$650&userName=u1&password=p1"));
    EXPECT_EQ(bodies[1], QStringLiteral("action=queryBalance&userName=u1&type=0"));
    // The content is 你好 followed by the sign in brackets, [店], all percent-encoded as UTF-8.
    EXPECT_EQ(bodies[2], QStringLiteral("action=sendSmsOpen&sysCode=JHB$170$650&userName=u1&password=p1&mobileNum="
                                        "13800000001,13800000002&content=%E4%BD%A0%E5%A5%BD%5B%E5%BA%97%5D"));
    EXPECT_EQ(bodies[3], QStringLiteral("action=queryBalance&userName=u1&type=0"));
    // The sign typed for this send is kept for later ones; the query below shows that it lies in
    // Field4 of SystemInfo.
    EXPECT_EQ(CSysBLL().GetSMSSign(main->m_db), QStringLiteral("店"));
    CppSQLite3Query info = main->m_db.execQuery(QStringLiteral("SELECT Field4 FROM SystemInfo"));
    ASSERT_FALSE(info.eof());
    EXPECT_EQ(info.getStringField(0), QStringLiteral("店"));
    EXPECT_EQ(dlg->CountLabel()->text(), QStringLiteral("发送成功!"));
    EXPECT_EQ(dlg->Tip().Text(), QStringLiteral("短信发送成功!"));
    EXPECT_GT(statsDb.execScalar(QStringLiteral("SELECT COUNT(*) FROM OperateInfo WHERE FunNo='415'")), 0);
}

TEST_F(SendSMSDlgTest, AUserNameArrivesEncoded)
{
    // Unescaped, the & would end the userName field and the service would see the account as a.
    main->m_strWebAccount = QStringLiteral("a&b");
    const auto dlg = OpenWithBalance();
    const QStringList bodies = Bodies();
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_EQ(bodies[0], QStringLiteral("action=queryBalance&userName=a%26b&type=0"));
}

TEST_F(SendSMSDlgTest, Balances)
{
    struct Case {
        std::string reply;
        const char16_t* label;
        bool highlighted;
    };
    // Deposit and gift are added up, 1.50 + 0.30 = 1.80. A reply with an error code, without
    // entries or not in XML counts as 0.00. The recharge link is highlighted at 0.07 but not at
    // 0.09, so the pair brackets the limit.
    const Case cases[] = {
        {BalanceReply({{"ACCOUNT_TYPE_DEPOSIT", "1.50"}, {"ACCOUNT_TYPE_GIFT", "0.30"}}), u"1.80元", false},
        {"<returnCode>0</returnCode>", u"0.00元", true},
        {"<returnCode>-2</returnCode>", u"0.00元", true},
        {"not xml at all", u"0.00元", true},
        {BalanceReply({{"ACCOUNT_TYPE_DEPOSIT", "0.09"}}), u"0.09元", false},
        {BalanceReply({{"ACCOUNT_TYPE_DEPOSIT", "0.07"}}), u"0.07元", true},
    };
    for (const Case& c : cases) {
        {
            // The server's handler reads replies under this lock on another thread. The inner
            // block releases it before the window opens; held longer, it would block the handler
            // and the balance would never arrive.
            std::lock_guard lock(repliesLock);
            replies["queryBalance"] = c.reply;
        }
        const auto dlg = OpenWithBalance();
        EXPECT_EQ(dlg->BalanceLabel()->text(), QString::fromUtf16(c.label)) << c.reply;
        EXPECT_EQ(dlg->RechargeHighlighted(), c.highlighted) << c.reply;
    }
}

TEST_F(SendSMSDlgTest, TooLittleMoneyOrNoBalanceYetRefusesWithoutPosting)
{
    replies["queryBalance"] = BalanceReply({{"ACCOUNT_TYPE_DEPOSIT", "0.09"}});
    // In the second round the clock is not moved, so no balance has been read; the window must
    // treat that like too little money.
    for (bool balanceRead : {true, false}) {
        const auto dlg = balanceRead ? OpenWithBalance() : OpenWindow();
        server.clear();
        Fill(*dlg, QStringLiteral("13800000001"), QStringLiteral("你好"));
        Send(*dlg);
        EXPECT_EQ(dlg->Tip().Text(), QStringLiteral("您的账户余额不够，请充值!")) << balanceRead;
        EXPECT_TRUE(Bodies().isEmpty()) << balanceRead;
    }
}

// The window opens with 5.00, which gets it past the balance check made before posting, and only
// then are the replies changed. The two cases with -7 differ in the balance read during the send:
// with 5.00 the tip says to try again later, with 0.05 that the money is short. That tip has a
// plain comma where the refusal before posting has a full-width one, so the texts tell the two
// paths apart.
TEST_F(SendSMSDlgTest, SendFailures)
{
    struct Case {
        const char* code;
        const char* balance;
        const char16_t* tip;
    };
    const Case cases[] = {
        {"-1008", "5.00", u"短信发送失败!手机号码错误!"},
        {"-1005", "5.00", u"短信发送失败!通讯中心连接失败!"},
        {"-7", "5.00", u"短信发送失败!请稍候重试!"},
        {"-7", "0.05", u"您的账户余额不够,请充值!"},
    };
    for (const Case& c : cases) {
        const auto dlg = OpenWithBalance();
        {
            std::lock_guard lock(repliesLock);
            replies["sendSmsOpen"] = std::string("<returnCode>") + c.code + "</returnCode>";
            replies["queryBalance"] = BalanceReply({{"ACCOUNT_TYPE_DEPOSIT", c.balance}});
        }
        Fill(*dlg, QStringLiteral("13800000001"), QStringLiteral("你好"));
        Send(*dlg);
        EXPECT_EQ(dlg->Tip().Text(), QString::fromUtf16(c.tip)) << c.code << c.balance;
        EXPECT_EQ(dlg->CountLabel()->text(), QStringLiteral("发送失败!"));
        EXPECT_TRUE(dlg->SendButton()->isEnabled());
        // Puts 5.00 back for the window of the next case, which would otherwise open with this
        // case's balance. The lock ends with the loop body, before that window needs the handler.
        std::lock_guard lock(repliesLock);
        replies["queryBalance"] = BalanceReply({{"ACCOUNT_TYPE_DEPOSIT", "5.00"}});
    }
}

// The checks run in order: numbers first, then content, and a failure in either posts nothing.
TEST_F(SendSMSDlgTest, NumberChecks)
{
    const auto dlg = OpenWithBalance();
    server.clear();
    // The prompt alone, and too short a text.
    dlg->NumbersEdit()->clear();
    dlg->ContentEdit()->setPlainText(QStringLiteral("你好"));
    Send(*dlg);
    EXPECT_EQ(dlg->Tip().Text(), QStringLiteral("请正确填写接收短信的手机号码!"));
    Fill(*dlg, QStringLiteral("1380000000"), QStringLiteral("你好"));
    Send(*dlg);
    EXPECT_EQ(dlg->Tip().Text(), QStringLiteral("请正确填写接收短信的手机号码!"));
    EXPECT_TRUE(Bodies().isEmpty());
    Fill(*dlg, QStringLiteral("13800000001"), QString());
    Send(*dlg);
    EXPECT_EQ(dlg->Tip().Text(), QStringLiteral("请填写短信内容，1~1024个字符!"));
    // Numbers that are no mobile numbers: nothing is sent.
    Fill(*dlg, QStringLiteral("23456789012,abc"), QStringLiteral("你好"));
    Send(*dlg);
    EXPECT_EQ(dlg->Tip().Text(), QStringLiteral("您输入的手机号有误!"));
    // This input has eleven digits but does not start with 1, so it gets past the first check and
    // fails on a later one. Other requests are allowed by then, so only sendSmsOpen is ruled out.
    for (const QString& body : Bodies())
        EXPECT_FALSE(body.startsWith(QStringLiteral("action=sendSmsOpen")));
}

TEST_F(SendSMSDlgTest, Counts)
{
    struct Case {
        int chars;
        const char16_t* sign;
        bool checked;
        const char16_t* label;
    };
    // A ticked sign adds its length and two brackets: 100 + 3 + 2 = 105. An empty sign adds
    // nothing, not even brackets, so 65 stays 65 and fits one message, while 64 + 1 + 2 = 67 needs
    // two.
    const Case cases[] = {
        {100, u"abc", true, u"共105字符(2条)"},
        {100, u"abc", false, u"共100字符(2条)"},
        {65, u"", true, u"共65字符(1条)"},
        {64, u"a", true, u"共67字符(2条)"},
    };
    const auto dlg = OpenWindow();
    for (const Case& c : cases) {
        dlg->SignEdit()->SetText(QString::fromUtf16(c.sign));
        // A click toggles the box and its state carries over from the case before, so it is
        // clicked only when it differs.
        if ((dlg->SignBox()->GetCheck() != 0) != c.checked)
            QTest::mouseClick(dlg->SignBox(), Qt::LeftButton);
        dlg->ContentEdit()->setPlainText(QString(c.chars, QLatin1Char('x')));
        EXPECT_EQ(dlg->CountLabel()->text(), QString::fromUtf16(c.label)) << c.chars;
    }
    dlg->ContentEdit()->clear();
    EXPECT_TRUE(dlg->CountLabel()->text().isEmpty());
}

TEST_F(SendSMSDlgTest, WithoutAnAccountNothingIsPostedAndTheBalloonComesAfterASecond)
{
    main->m_strWebAccount.clear();
    const auto dlg = OpenWindow();
    EXPECT_FALSE(dlg->HasAccount());
    EXPECT_FALSE(dlg->BalanceLabel()->isVisible());
    // Stopping at 999 and then adding 1 pins the delay to exactly one second, which a real clock
    // could not do.
    timers->Advance(999);
    EXPECT_FALSE(dlg->Tip().IsShown());
    timers->Advance(1);
    EXPECT_TRUE(dlg->Tip().IsShown());
    EXPECT_EQ(dlg->Tip().Text(), QStringLiteral("发送短信功能需要拓屿网账号！请点这里立即注册."));
    Fill(*dlg, QStringLiteral("13800000001"), QStringLiteral("你好"));
    // Sending says in a box that stays what is needed and how to get it;
    // 取消 leaves the window as it was.
    MsgBoxRecorder boxes;
    // The answer has to be set before the click, since the box is answered while the click is
    // still being handled.
    boxes.answer = MsgBox::ResultCancel;
    QTest::mouseClick(dlg->SendButton(), Qt::LeftButton);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("发送短信需要拓屿网账号"))) << boxes.shown[0].text.toStdString();
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("立即注册账号")));
    EXPECT_EQ(boxes.shown[0].buttonMode, MsgBox::ButtonsOkCancel);
    // The balloon was showing before the click, so this checks that the box takes its place.
    EXPECT_FALSE(dlg->Tip().IsShown());
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(Bodies().isEmpty());
}

TEST_F(SendSMSDlgTest, ClosingDuringASendHidesAndTheResultBringsItBack)
{
    const auto dlg = OpenWithBalance();
    QStringList closes;
    // Records the visibility at the moment of the call, which proves that the window hides first
    // and reports the close afterwards.
    dlg->SetOnClose([&](QWidget* window) { closes.append(window->isVisible() ? "shown" : "hidden"); });
    // The service takes its time over the send.
    std::atomic<bool> release{false};
    // Replaces the fixture's handler. Only sendSmsOpen waits for release; the open and balance
    // requests before it are answered at once, so the send is sure to get that far. The handler
    // runs on a server thread, hence the atomic.
    server.answer("/api/portal.do", [&](const httplib::Request& req) {
        ServiceServer::Reply reply;
        const auto form = FormValues(req.body);
        const std::string action = form.count("action") ? form.find("action")->second : std::string();
        if (action == "sendSmsOpen")
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        reply.body = action == "queryBalance" ? BalanceReply({{"ACCOUNT_TYPE_DEPOSIT", "5.00"}})
                                              : std::string("<returnCode>0</returnCode>");
        return reply;
    });
    Fill(*dlg, QStringLiteral("13800000001"), QStringLiteral("你好"));
    QTest::mouseClick(dlg->SendButton(), Qt::LeftButton);
    EXPECT_TRUE(dlg->IsBusy());
    QTest::mouseClick(dlg->findChild<CSkinBtn*>(QStringLiteral("ctl_1194")), Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(closes, QStringList{QStringLiteral("hidden")});
    // Hiding does not cancel the worker, which still waits for its reply.
    EXPECT_TRUE(dlg->IsBusy());
    // Everything since the click is an EXPECT, so a failed check still reaches this line.
    // Returning earlier would leave the handler looping on a local variable of this test.
    release = true;
    EXPECT_TRUE(WaitIdle(*dlg));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->CountLabel()->text(), QStringLiteral("发送成功!"));
}

TEST_F(SendSMSDlgTest, TheAddressBookAddsItsTickedNumbersAndHoldsTheClose)
{
    ASSERT_EQ(CCustomerBLL().AddContacts(main->m_db, QStringLiteral("同事"), QStringLiteral("王五"),
                                         QStringLiteral("13800000009")),
              0);
    // IsSelect is the tick the address book works with, so 王五 is already chosen when it opens.
    main->m_db.execDML(QStringLiteral("UPDATE Companies SET IsSelect=1 WHERE CompanyName='王五'"));
    const auto dlg = OpenWindow();
    int closes = 0;
    dlg->SetOnClose([&](QWidget*) { ++closes; });
    dlg->NumbersEdit()->SetText(QStringLiteral("13800000001"));
    bool bookSeen = false;
    bool smsHidden = false;
    // OnAddressBook does not return until the modal book closes, so the steps inside it are queued
    // beforehand and run in the book's own event loop. If no book is active, the lambda leaves and
    // bookSeen stays false.
    QTimer::singleShot(50, [&] {
        auto* book = qobject_cast<CAddressBookDlg*>(QApplication::activeModalWidget());
        if (!book)
            return;
        bookSeen = true;
        smsHidden = !dlg->isVisible();
        // Closing the SMS window meanwhile only brings the book forward.
        dlg->OnClose();
        book->OnOK();
    });
    dlg->OnAddressBook();
    EXPECT_TRUE(bookSeen);
    EXPECT_TRUE(smsHidden);
    // The OnClose made while the book was open must not reach the callback.
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(dlg->isVisible());
    // A comma is put after the number already there, and each added number brings its own, so the
    // text ends in one.
    EXPECT_EQ(dlg->NumbersEdit()->text(), QStringLiteral("13800000001,13800000009,"));
    // The ticks are cleared once used, so the next opening starts with none.
    EXPECT_EQ(main->m_db.execScalar(QStringLiteral("SELECT COUNT(*) FROM Companies WHERE IsSelect=1")), 0);
}

TEST_F(SendSMSDlgTest, KeysAndLinks)
{
    const auto dlg = OpenWindow();
    QStringList pages;
    QStringList files;
    // The openers only record, so no browser or editor starts. Address and tail are joined with a
    // bar to show where one ends and the other begins.
    dlg->SetPageOpener([&](const QString& url, const QString& tail) { pages.append(url + QLatin1Char('|') + tail); });
    dlg->SetFileOpener([&](const QString& path) {
        files.append(path);
        return true;
    });
    // Enter in the content is a new line; Ctrl+Enter sends.
    dlg->ContentEdit()->setFocus();
    QTest::keyClicks(dlg->ContentEdit(), QStringLiteral("ab"));
    QTest::keyClick(dlg->ContentEdit(), Qt::Key_Return);
    EXPECT_EQ(dlg->ContentEdit()->toPlainText(), QStringLiteral("ab\n"));
    // No number has been entered, so the tip about numbers proves that a send was tried; the
    // unchanged text proves that the key did not also add a line.
    QTest::keyClick(dlg->ContentEdit(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(dlg->Tip().Text(), QStringLiteral("请正确填写接收短信的手机号码!"));
    EXPECT_EQ(dlg->ContentEdit()->toPlainText(), QStringLiteral("ab\n"));

    QTest::mouseClick(dlg->RechargeLink(), Qt::LeftButton);
    QTest::mouseClick(dlg->findChild<CSkinLink*>(QStringLiteral("ctl_2497")), Qt::LeftButton);
    QTest::mouseClick(dlg->findChild<CSkinLink*>(QStringLiteral("ctl_2432")), Qt::LeftButton);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].endsWith(QStringLiteral("/fee/accountManage.do|?needInvoice=no&type=2"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].endsWith(QStringLiteral("/smsList.jsp|"))) << pages[1].toStdString();
    const QStringList recharge = pages[0].split(QLatin1Char('|'));
    // The tail has its own ?, = and &, which must be escaped inside the login document so that
    // they stay part of the target address.
    EXPECT_TRUE(UserLoginRequest::Document(QStringLiteral("u1"), QStringLiteral("p1"), recharge[0], recharge[1],
                                           QDateTime::currentDateTime())
                    .contains(QStringLiteral("accountManage.do%3FneedInvoice%3Dno%26type%3D2")));
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].endsWith(QStringLiteral("/协议.txt")));
}

TEST_F(SendSMSDlgTest, TheModemMethodQueuesOneMessagePerValidNumber)
{
    const auto off = OpenWindow();
    EXPECT_FALSE(off->ModemRadio()->isVisible());
    EXPECT_FALSE(off->ModemFound());

    ModemSimulator modem;
    if (modem.slaveName().isEmpty())
        GTEST_SKIP() << "no pseudo-terminal";
    // Built by hand because the device list has to be set before show, which OpenWindow calls
    // itself. The first device does not exist, so the search has to go on to the second.
    auto dlg = std::make_unique<CSendSMSDlg>(nullptr, main.get(), true);
    dlg->SetModemDevices({QStringLiteral("/dev/qv-no-such-modem"), modem.slaveName()});
    dlg->SetTimerBackend(std::make_unique<ManualTimerBackend>());
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    ASSERT_TRUE(dlg->ModemFound());
    EXPECT_TRUE(dlg->ModemRadio()->isVisible());
    EXPECT_EQ(dlg->ModemRadio()->GetCheck(), 1);
    server.clear();
    Fill(*dlg, QStringLiteral("13800000001;13800000002,123"), QStringLiteral("hi"));
    QTest::mouseClick(dlg->SendButton(), Qt::LeftButton);
    // The tip only says that the messages were queued; the modem may not have them yet, so the
    // test waits for the PDUs below.
    EXPECT_EQ(dlg->Tip().Text(), QStringLiteral("短信已提交发送!"));
    // The simulator records other items besides PDUs, so only those with this prefix count.
    const auto pdus = [&] {
        int n = 0;
        for (const QByteArray& item : modem.received())
            n += item.startsWith("PDU:") ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(modem.waitUntil([&] { return pdus() >= 2; }, std::chrono::milliseconds(kEventWaitMs)));
    QByteArrayList sent;
    for (const QByteArray& item : modem.received())
        if (item.startsWith("PDU:"))
            sent.append(item);
    // Three entries were typed and 123 is no valid number, so exactly two messages may go out.
    ASSERT_EQ(sent.size(), 2);
    // "86" in front of each number, in the swapped digits of the PDU.
    EXPECT_TRUE(sent[0].contains("683108000000F1")) << sent[0].constData();
    EXPECT_TRUE(sent[1].contains("683108000000F2")) << sent[1].constData();
    EXPECT_TRUE(Bodies().isEmpty());
    // Destroys the window while the simulator at the other end of its line still exists.
    dlg.reset();
}

}  // namespace
