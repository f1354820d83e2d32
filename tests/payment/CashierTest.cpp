// The cashier offscreen against the stand-in gateway: the account check,
// the amount and barcode checks, every result's reaction, the SMS
// confirmation and the charges of unknown outcome.
#include "EventWait.h"
#include "GatewayFixture.h"
#include "MsgBoxRecorder.h"

#include <CAlipayCashierDlg.h>
#include <CBalloonTip.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <IniFile.h>

#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// State "1" marks the account as bound. With state "2" the cashier treats the same account as not
// bound.
const std::string kBound =
    GatewayReply(true, {}, {{"account", "A@B.CN"}, {"mobile", "1234"}, {"state", "1"}});

// Queued replies are used up first and the fallback answers whatever comes after them. A test
// prepares both, opens the cashier, calls Collect and then checks the texts, the counters and the
// recorded requests.
class Cashier : public GatewayFixture {
protected:
    void SetUp() override
    {
        GatewayFixture::SetUp();
        // Answers the account check that each opening sends, so a test starts with a bound account
        // unless it sets another fallback before Open.
        Fallback(kUser, kBound);
    }
    void TearDown() override
    {
        dlg.reset();
        GatewayFixture::TearDown();
    }
    // The clock, the pause and the amount are set before show, which starts the account check. The
    // fixed clock makes the order number predictable, and the zero pause lets repeated queries
    // follow at once.
    void Open(double amount = 0)
    {
        dlg = std::make_unique<CAlipayCashierDlg>(main.get());
        dlg->SetClock([] { return FixedNow(); });
        dlg->SetQueryPauseMs(0);
        dlg->m_fAmount = amount;
        dlg->show();
        // The check ends through the event loop, so the wait has to keep that running. On a
        // timeout the ASSERT leaves Open, not the test.
        ASSERT_TRUE(QTest::qWaitFor([this] { return dlg->m_nChecking == 0; }, kEventWaitMs));
    }
    CSkinEdit* edit(const char* name) const { return dlg->findChild<CSkinEdit*>(QString::fromLatin1(name)); }
    CSkinBtn* button(const char* name) const { return dlg->findChild<CSkinBtn*>(QString::fromLatin1(name)); }
    // Calls the handler directly instead of clicking, so it runs even when the button is disabled.
    void Collect(const QString& amount, const QString& barcode)
    {
        edit("ctl_2482")->setText(amount);
        edit("ctl_2483")->setText(barcode);
        dlg->OnButtonPay();
    }
    [[nodiscard]] QString balloon() const { return dlg->Balloon().Text(); }

    std::unique_ptr<CAlipayCashierDlg> dlg;
};

TEST_F(Cashier, TheBoundAccountIsShownAndCollectingIsReady)
{
    Open(12.5);
    EXPECT_EQ(dlg->m_strAccount, QStringLiteral("A@B.CN"));
    EXPECT_EQ(button("ctl_2484")->text(), QStringLiteral("A@B.CN"));
    EXPECT_EQ(button("ctl_1193")->text(), QStringLiteral("解绑账号"));
    EXPECT_TRUE(button("ctl_1530")->isEnabled());
    EXPECT_EQ(edit("ctl_2482")->text(), QStringLiteral("12.50"));
    EXPECT_EQ(Sent(kUser).size(), 1u);
}

TEST_F(Cashier, NoAccountLeavesCollectingDisabled)
{
    // Replaces the bound reply from SetUp. An account name is still in the reply, so it is the
    // state that decides.
    Fallback(kUser, GatewayReply(true, {}, {{"account", "A@B.CN"}, {"state", "2"}}));
    Open();
    EXPECT_EQ(button("ctl_2484")->text(), QStringLiteral("您还没有绑定支付宝收银账号"));
    EXPECT_EQ(button("ctl_1193")->text(), QStringLiteral("立即绑定"));
    EXPECT_FALSE(button("ctl_1530")->isEnabled());
}

TEST_F(Cashier, AnUnconfiguredServiceSaysSoAndSendsNothing)
{
    // Written before Open, so that the dialog finds the changed setting when it starts.
    ASSERT_TRUE(IniFile::writeString(ini(), QStringLiteral("Server"), QStringLiteral("AlipayPartnerId"), {}));
    Open();
    EXPECT_EQ(button("ctl_2484")->text(), QStringLiteral("条码收银服务尚未配置！"));
    // The whole text shows: the hidden bind link keeps no room.
    CSkinBtn* account = button("ctl_2484");
    EXPECT_GE(account->width(), account->fontMetrics().horizontalAdvance(account->text()));
    // QRect::right() is the last column inside the rectangle, so width() - 1 is the furthest it
    // may reach.
    EXPECT_LE(account->geometry().right(), dlg->width() - 1);
    EXPECT_FALSE(button("ctl_1530")->isEnabled());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(Cashier, TheAmountIsReadAsItsLeadingNumber)
{
    // A plain refusal ends each charge without a payment. After a success the next press would
    // empty the fields instead of charging.
    Fallback(kPay, GatewayReply(false, "ERROR_BALANCE"));
    Open();
    // Text after the number is dropped, so "12abc" goes out as 12.00. "0.009" is refused and not
    // rounded up to 0.01, and "abc" has no leading number at all.
    const struct {
        const char* typed;
        const char* sent;  // nullptr: refused
    } cases[] = {{"12abc", "12.00"}, {"0.009", nullptr}, {"0.01", "0.01"}, {"abc", nullptr}};
    for (const auto& c : cases) {
        // Forgets the earlier requests, so that the count below covers this case alone.
        server.clear();
        Collect(QString::fromUtf8(c.typed), QStringLiteral("286012345678901234"));
        const auto sent = Sent(kPay);
        if (c.sent) {
            ASSERT_EQ(sent.size(), 1u) << c.typed;
            EXPECT_EQ(sent[0].find("amount")->second, c.sent);
            EXPECT_EQ(sent[0].find("out_order_no")->second, "jhb_20120506100000");
            EXPECT_EQ(sent[0].find("shop_name")->second, "A@B.CN");
        } else {
            EXPECT_TRUE(sent.empty()) << c.typed;
            EXPECT_EQ(balloon(), QStringLiteral("请输入应收款！不能少于0.01元"));
        }
        EXPECT_TRUE(button("ctl_1530")->isEnabled());
        EXPECT_TRUE(button("ctl_1483")->isEnabled());
    }
}

TEST_F(Cashier, ABarcodeMustBeDigits)
{
    Open();
    // Unlike the amount, a barcode is not read up to its first wrong character: the last two begin
    // with digits and are refused all the same.
    for (const char* barcode : {"", "123&amount=0.01", "12 34"}) {
        Collect(QStringLiteral("5"), QString::fromUtf8(barcode));
        EXPECT_EQ(balloon(), QStringLiteral("扫描顾客手机上的支付条码或输入条码下方数字串！")) << barcode;
    }
    // Looks at the charges alone, because opening the dialog has already sent the account check.
    EXPECT_TRUE(Sent(kPay).empty());
}

TEST_F(Cashier, EachResultHasItsReaction)
{
    // For ERROR_SYSTEM the hint is the text for a payment in progress, so there it is the balloon
    // that tells of the failure.
    const struct {
        std::string reply;
        const char* hint;
    } cases[] = {
        {GatewayReply(false, "ERROR_BALANCE"), "顾客的支付宝余额不足！"},
        {GatewayReply(false, "ERROR_OVER_MAX_TOTAL"), "超过单笔交易规定的最高额度！"},
        {GatewayReply(false, "barcodeUnknown"), "条码无效！请重新扫描或输入条码."},
        {GatewayReply(false, "ERROR_SYSTEM"), "正在处理本次交易，请稍候..."},
    };
    Open();
    for (const auto& c : cases) {
        Queue(kPay, {c.reply});
        Collect(QStringLiteral("5"), QStringLiteral("1234"));
        EXPECT_EQ(dlg->HintText(), QString::fromUtf8(c.hint));
        EXPECT_EQ(balloon(), QStringLiteral("本次交易支付失败！"));
        EXPECT_EQ(dlg->m_nPaid, 0);
        // The fields keep their text for another try.
        EXPECT_EQ(edit("ctl_2483")->text(), QStringLiteral("1234"));
    }
    // Four refused charges count no use; only a collected payment does.
    EXPECT_EQ(Uses(QStringLiteral("434")), 0);
}

TEST_F(Cashier, ACollectedPaymentShowsItsResultAndIsRecorded)
{
    Queue(kPay, {GatewayReply(true, {}, {{"alipay_trade_no", "2012050600001"}})});
    Open(12);
    Collect(QStringLiteral("12"), QStringLiteral("286012345678901234"));
    EXPECT_EQ(dlg->ResultText(), QStringLiteral("收款成功！本次收款：12.00 元"));
    EXPECT_EQ(button("ctl_1530")->text(), QStringLiteral("继续收款"));
    EXPECT_FALSE(edit("ctl_2482")->isVisible());
    EXPECT_EQ(dlg->m_nPaid, 1);
    EXPECT_EQ(Uses(QStringLiteral("434")), 1);
    // 继续收款 empties the fields; the payment stays reported.
    dlg->OnButtonPay();
    EXPECT_EQ(edit("ctl_2482")->text(), QString());
    EXPECT_TRUE(edit("ctl_2482")->isVisible());
    EXPECT_EQ(button("ctl_1530")->text(), QStringLiteral("收银确认"));
    EXPECT_EQ(dlg->m_nPaid, 1);
    EXPECT_EQ(Sent(kPay).size(), 1u);
}

TEST_F(Cashier, APaymentWaitingForTheSmsIsAskedAfter)
{
    const std::string paid = GatewayReply(true);
    const std::string notPaid = GatewayReply(false, "TRADE_NOT_EXIST");
    // After OK the order is queried until it is paid, four times at most: no, no, paid makes 3
    // requests. After Cancel it is queried once, and a paid answer still counts as collected. The
    // balloon is compared only for payments not collected.
    const struct {
        unsigned answer;
        std::vector<std::string> queries;
        std::size_t asked;
        bool collected;
        const char* balloon;
    } cases[] = {
        {MsgBox::ResultOk, {notPaid, notPaid, paid}, 3, true, ""},
        {MsgBox::ResultOk, {notPaid, notPaid, notPaid, notPaid}, 4, false, "本次交易支付失败！"},
        {MsgBox::ResultCancel, {paid}, 1, true, ""},
        {MsgBox::ResultCancel, {notPaid}, 1, false, "顾客已取消本次支付！"},
    };
    for (const auto& c : cases) {
        server.clear();
        // Stands behind the queued replies, so a query too many would still be answered and show
        // up in the count.
        Fallback(kQuery, notPaid);
        Queue(kPay, {GatewayReply(false, "TRADE_OVER_TIME")});
        Queue(kQuery, c.queries);
        Open();
        // Made after Open and anew for each case, so it holds just the boxes that this Collect
        // raised.
        MsgBoxRecorder boxes;
        boxes.answer = c.answer;
        Collect(QStringLiteral("8"), QStringLiteral("1234"));
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, QStringLiteral("客户是否通过手机短信确认本次支付？"));
        const auto queries = Sent(kQuery);
        EXPECT_EQ(queries.size(), c.asked);
        for (const auto& q : queries)
            EXPECT_EQ(q.find("out_order_no")->second, "jhb_20120506100000");
        EXPECT_EQ(dlg->m_nPaid, c.collected ? 1 : 0);
        if (!c.collected) {
            EXPECT_EQ(dlg->HintText(), QStringLiteral("本次支付失败！"));
            EXPECT_EQ(balloon(), QString::fromUtf8(c.balloon));
        }
        // Closes this case's dialog before the next pass changes the replies; m_nPaid starts again
        // with the new one.
        dlg.reset();
    }
}

TEST_F(Cashier, ATimedOutChargeThatWentThroughIsCollectedOnce)
{
    // A timeout leaves it open whether the money was taken, so the order is queried, not charged
    // again. The first query gets an empty reply and the second reports success: one charge, two
    // queries, one use.
    Queue(kPay, {GatewayReply(false, "ERROR_TIMEOUT")});
    Queue(kQuery, {"", GatewayReply(true, {}, {{"trade_status", "TRADE_SUCCESS"}})});
    Open();
    Collect(QStringLiteral("3"), QStringLiteral("1234"));
    EXPECT_EQ(dlg->m_nPaid, 1);
    EXPECT_EQ(dlg->ResultText(), QStringLiteral("收款成功！本次收款：3.00 元"));
    EXPECT_EQ(Sent(kPay).size(), 1u);
    EXPECT_EQ(Sent(kQuery).size(), 2u);
    EXPECT_EQ(Uses(QStringLiteral("434")), 1);
}

TEST_F(Cashier, AChargeTheGatewayDidNotTakeIsReportedAsBusy)
{
    Queue(kPay, {GatewayReply(false, "ERROR_TIMEOUT")});
    // A clear answer that the trade does not exist settles the order, so nothing stays pending. An
    // empty answer would not, as the next test shows.
    Queue(kQuery, {GatewayReply(false, "TRADE_NOT_EXIST")});
    Open();
    Collect(QStringLiteral("3"), QStringLiteral("1234"));
    EXPECT_EQ(dlg->HintText(), QStringLiteral("因服务器繁忙，本次交易失败，请稍候重试！"));
    EXPECT_TRUE(dlg->PendingOrder().isEmpty());
}

TEST_F(Cashier, AnUnknownOutcomeIsSettledBeforeTheNextCharge)
{
    // A charge reply that cannot be read counts as unknown, not as refused, because the payment
    // may have gone through.
    Fallback(kPay, "no xml at all");
    Fallback(kQuery, "");
    Open();
    Collect(QStringLiteral("3"), QStringLiteral("1234"));
    EXPECT_EQ(dlg->HintText(), QStringLiteral("本次交易结果未知，请在顾客手机上核对是否已付款！"));
    EXPECT_EQ(Sent(kQuery).size(), 4u);
    // After four queries without an answer the order number is kept, and the next press asks about
    // this order before it charges.
    EXPECT_EQ(dlg->PendingOrder(), QStringLiteral("jhb_20120506100000"));

    // Still unknown: nothing is charged again.
    Collect(QStringLiteral("3"), QStringLiteral("1234"));
    EXPECT_EQ(Sent(kPay).size(), 1u);
    // The second press made four more queries, 4 + 4 = 8, and sent no charge.
    EXPECT_EQ(Sent(kQuery).size(), 8u);
    // Now the gateway knows it was paid.
    Queue(kQuery, {GatewayReply(true)});
    Collect(QStringLiteral("3"), QStringLiteral("1234"));
    EXPECT_EQ(Sent(kPay).size(), 1u);
    EXPECT_EQ(dlg->m_nPaid, 1);
    EXPECT_TRUE(dlg->PendingOrder().isEmpty());
}

TEST_F(Cashier, OnlyAnAdministratorBindsOrUnbinds)
{
    main->m_bIsAdmin = false;
    Open();
    bool prompted = false;
    // The assignment both notes the call and returns true, as if the digits had been entered.
    dlg->SetLastFourPrompt([&](QString&) { return prompted = true; });
    dlg->OnButtonBind();
    EXPECT_EQ(balloon(), QStringLiteral("你是老板吗？请重新登录吧"));
    EXPECT_FALSE(prompted);
    // The one request is the account check made on opening.
    EXPECT_TRUE(Sent(kUser).size() == 1u);
}

TEST_F(Cashier, UnbindingAsksTheGatewayAndShowsItsAnswer)
{
    Open();
    // Takes the place of the input box: the digits go back through the reference, and true means
    // that they were confirmed.
    dlg->SetLastFourPrompt([](QString& digits) {
        digits = QStringLiteral("1234");
        return true;
    });
    const struct {
        std::string reply;
        const char* balloon;
    } refusals[] = {
        {"", "因服务器无法响应，本次解绑账号失败，请稍候重试！"},
        {GatewayReply(false, "ERROR_EXCEPTION_MOBILE"), "手机码验证失败"},
        {GatewayReply(false, "ERROR_USER_FREEZE"), "支付宝账号已被冻结！"},
        {GatewayReply(false, "ERROR_WAIT"), "操作失败，请稍候重试！"},
    };
    // A refusal leaves the account bound, so the next press of the same button asks to unbind
    // again and the cases can share one dialog.
    for (const auto& r : refusals) {
        Queue(kUser, {r.reply});
        dlg->OnButtonBind();
        EXPECT_EQ(balloon(), QString::fromUtf8(r.balloon));
        EXPECT_EQ(dlg->m_strAccount, QStringLiteral("A@B.CN"));
    }
    MsgBoxRecorder boxes;
    // The first reply accepts the unbinding. The second answers the account check that follows it,
    // and its state "2" is what clears the account.
    Queue(kUser, {GatewayReply(true), GatewayReply(true, {}, {{"state", "2"}})});
    dlg->OnButtonBind();
    const auto binds = Sent(kUser);
    // The last request is that check, so the unbinding of type 2 is the one before it.
    EXPECT_EQ(binds[binds.size() - 2].find("type")->second, "2");
    EXPECT_EQ(binds[binds.size() - 2].find("account")->second, "A@B.CN");
    EXPECT_EQ(balloon(), QStringLiteral("解绑账号成功！需要更换新的收款账号，请重新绑定！"));
    EXPECT_TRUE(dlg->m_strAccount.isEmpty());
    EXPECT_EQ(button("ctl_1193")->text(), QStringLiteral("立即绑定"));
    EXPECT_FALSE(button("ctl_1530")->isEnabled());
}

TEST_F(Cashier, ClosingIsRefusedWhileTheAccountIsChecked)
{
    // Atomic, because the server's handler reads it on another thread while the test sets it.
    std::atomic<bool> release{false};
    // Holds back the reply to keep the check running. Up to the release the test uses EXPECT, not
    // ASSERT: leaving early would keep this loop waiting on a variable that is gone.
    server.answer(kPath, [&](const httplib::Request&) {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return ServiceServer::Reply{200, kBound};
    });
    // Built by hand, because Open would wait for the very check that is being held back.
    dlg = std::make_unique<CAlipayCashierDlg>(main.get());
    dlg->show();
    EXPECT_EQ(dlg->m_nChecking, 1);
    dlg->OnButtonCancel();
    EXPECT_EQ(balloon(), QStringLiteral("正在校验商家信息，退出请稍候！"));
    EXPECT_TRUE(dlg->isVisible());
    // The window's own close is refused as well as the button; close() returns false when the
    // widget stays open.
    EXPECT_FALSE(dlg->close());
    release = true;
    ASSERT_TRUE(QTest::qWaitFor([this] { return dlg->m_nChecking == 0; }, kEventWaitMs));
    // The same call that was refused above now closes the dialog, because the check has ended.
    dlg->OnButtonCancel();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
}

}  // namespace
