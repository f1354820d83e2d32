// The windows away from the home tiles and the system menu's first rows:
// the SMS window and its address book, the application centre with its
// tiles, the web account dialog's two forms, and the barcode cashier in its
// states with its bind dialog.
#include "LayoutCase.h"

#include "AppCentreFixture.h"
#include "GatewayFixture.h"
#include "ServiceServer.h"
#include "WebAccountRefusedFields.h"

#include <CAddressBookDlg.h>
#include <CAlipayBindDlg.h>
#include <CAlipayCashierDlg.h>
#include <CAppCenterDlg.h>
#include <CCustomerBLL.h>
#include <CSendSMSDlg.h>
#include <CSkinEdit.h>
#include <CWebAccountDlg.h>
#include <IniFile.h>
#include <ManualTimerBackend.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <condition_variable>
#include <mutex>

namespace {

// Measures the window as it opens and again with every field filled, so both the empty and the
// entered texts are held against the same layout.
void SmsWindow(LayoutTableCase& t)
{
    // Put in place before the dialog is built, as the dialog gets the main window in its
    // constructor.
    t.Main().m_strWebAccount = QStringLiteral("xiaowang");
    CSendSMSDlg dlg(nullptr, &t.Main());
    // The dialog takes over this backend before it is first measured, and the case never drives
    // it.
    dlg.SetTimerBackend(std::make_unique<ManualTimerBackend>());
    t.ExpectFits(dlg, QStringLiteral("sms window"));
    t.ExpectFitsAfter(dlg, QStringLiteral("sms window filled"), [&] {
        dlg.NumbersEdit()->SetText(QStringLiteral("13800000001,13800000002,13900000003,"));
        dlg.ContentEdit()->setPlainText(QStringLiteral("本周六全场八折，欢迎光临！"));
        dlg.SignEdit()->SetText(QStringLiteral("王记小店"));
    });
}

// The contacts go into the main window's database first, and the book is then built over that same
// window.
void AddressBook(LayoutTableCase& t)
{
    CCustomerBLL customers;
    // Each row is group, name, number. Two rows share a group, and the last has an empty number,
    // so the book is also measured with a contact that has none.
    const char16_t* const contacts[][3] = {
        {u"同事", u"王五", u"13800000001"},  {u"同事", u"赵六", u"13800000002"},
        {u"老同学", u"韩梅梅", u"13900000004"}, {u"亲人", u"二姨", u""},
    };
    // Zero means the contact was stored. A failed ASSERT returns from this function, so the book
    // is not measured over a half-filled database.
    for (const auto& c : contacts)
        ASSERT_EQ(customers.AddContacts(t.Main().m_db, QString::fromUtf16(c[0]), QString::fromUtf16(c[1]),
                                        QString::fromUtf16(c[2])),
                  0);
    CAddressBookDlg book(nullptr, &t.Main());
    t.ExpectFits(book, QStringLiteral("address book"));
}

// One page is measured unfiltered and then under four filters. The screen size only decides the
// page size asked for in the first measurement.
void AppCentre(LayoutTableCase& t, const QSize& screen)
{
    // The rows differ in price, rating, style and in being applied for or in use, so that tiles in
    // different states are measured. Types 1 and 3 have two rows each, type 2 has one and type 4
    // none.
    FillFunc(t.Main().m_db,
             {AppRow(QStringLiteral("客户与欠款")).Type(QStringLiteral("1")).Apply(1).Use(1).Rating(9)
                  .Desc(QStringLiteral("客户资料与欠款一目了然，收款付款随手记。")),
              AppRow(QStringLiteral("淘宝数据同步")).Type(QStringLiteral("1")).Price(10).Rating(7)
                  .Desc(QStringLiteral("网店订单与库存自动同步到本店账上。")),
              AppRow(QStringLiteral("利润统计报告")).Type(QStringLiteral("2")).Apply(1).Use(0).Rating(8)
                  .Desc(QStringLiteral("按客户或货品统计利润，带图表。")),
              AppRow(QStringLiteral("备份工具")).Type(QStringLiteral("3")).Code(QStringLiteral("P1")).Style(2)
                  .Price(35.5).Rating(6).Desc(QStringLiteral("把账本备份到移动硬盘，按日期保留多份。")),
              AppRow(QStringLiteral("短信群发")).Type(QStringLiteral("3")).Rating(1.5)
                  .Desc(QStringLiteral("节日问候、到货通知一次发给所有客户。"))});
    CAppCenterDlg page(t.Main());
    page.SelectAppType(QString());
    t.ExpectFits(page, QStringLiteral("application centre"), LayoutCase::PageSize(screen));
    // The same page is kept through the loop, so each filter starts from the tiles the one before
    // left behind.
    for (const char* type : {"1", "2", "3", "4"})
        t.ExpectFitsAfter(page, QStringLiteral("application centre: type ") + QLatin1String(type),
                          [&] { page.OnFilterButton(QLatin1String(type)); });
}

// The field checks a new member sees without the service.
void WebAccount(LayoutTableCase& t)
{
    CWebAccountDlg dlg(&t.Main());
    // The mode is set after construction but before the first measurement: 1 is measured as the
    // register form, 2 further down as the sign-in form.
    dlg.m_nMode = 1;
    t.ExpectFits(dlg, QStringLiteral("web account: register"));
    // The entries must really be refused, or the form would be measured without its refusals; the
    // two checks below make sure of that.
    t.ExpectFitsAfter(dlg, QStringLiteral("web account: register checked"), [&] { FillRefusedNewMember(dlg); });
    EXPECT_FALSE(dlg.AccountValid());
    EXPECT_FALSE(dlg.EmailValid());
    t.ExpectFitsAfter(dlg, QStringLiteral("web account: sign in"), [&] { dlg.OnRadioExisting(); });
    // A second dialog starts on the sign-in form, while the one above reached it by switching over
    // from the register form.
    CWebAccountDlg signIn(&t.Main());
    signIn.m_nMode = 2;
    t.ExpectFits(signIn, QStringLiteral("web account: sign in first"));
}

// The payment gateway's stand-in: the account query waits until let go;
// every charge ends as the case sets it.
class Gateway {
public:
    // Points the settings file at the local server and installs its answers, so it must be built
    // before a dialog that talks to the gateway. The folder has to end with a separator, as the
    // file name is appended directly.
    explicit Gateway(const QString& folder)
    {
        const QString ini = folder + QStringLiteral("QVMain.ini");
        const std::pair<const char*, QString> settings[] = {
            {"AlipayGatewayHost", QStringLiteral("127.0.0.1:%1").arg(server.port())},
            {"AlipayPartnerId", QStringLiteral("2088000000000001")},
            {"AlipayAgentCode", QStringLiteral("JHB00000000000000000000001")},
            {"AlipaySignKey", QStringLiteral("abcdefghij0123456789abcdefghij01")},
        };
        for (const auto& [key, value] : settings)
            IniFile::writeString(ini, QStringLiteral("Server"), QString::fromLatin1(key), value);
        IniFile::writeString(ini, QStringLiteral("NETWORK"), QStringLiteral("CaFile"), server.certificate());
        // Replies depend on the "service" form field. A request without it counts as an empty name
        // and gets the charge reply at the end.
        server.answer("/cooperate/gateway.do", [this](const httplib::Request& req) {
            const httplib::Params form = FormValues(req.body);
            const auto it = form.find("service");
            const std::string service = it == form.end() ? std::string() : it->second;
            std::unique_lock lock(m_mutex);
            if (service == "mobile.barcodeprod.user") {
                // The wait gives up the mutex, so LetGo and Pay can still get in. The flag is
                // tested first, so a query that arrives after LetGo does not block.
                m_released.wait(lock, [this] { return m_letGo; });
                return ServiceServer::Reply{200, GatewayReply(true, {}, {{"account", ""}})};
            }
            // An order query says the buyer has yet to pay, whatever Pay has set, so asking again
            // never settles an open charge.
            if (service == "mobile.barcodeprod.query")
                return ServiceServer::Reply{200, GatewayReply(true, {}, {{"trade_status", "WAIT_BUYER_PAY"}})};
            return ServiceServer::Reply{200, m_pay};
        });
    }
    // Wakes a query still held back when a failed ASSERT ends the case before it lets go itself.
    ~Gateway() { LetGo(); }
    Gateway(const Gateway&) = delete;
    Gateway& operator=(const Gateway&) = delete;

    // The flag is never set back, so once let go, later account queries are answered at once.
    void LetGo()
    {
        {
            std::lock_guard lock(m_mutex);
            m_letGo = true;
        }
        m_released.notify_all();
    }
    // The reply stays for all later charges until the next call replaces it, so it has to be set
    // before the pay button is pressed.
    void Pay(std::string reply)
    {
        std::lock_guard lock(m_mutex);
        m_pay = std::move(reply);
    }

    ServiceServer server;

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_letGo = false;
    std::string m_pay;
};

// Takes one dialog through its states in turn, each step building on the last. The gateway is
// declared before the dialog and so outlives it.
void Cashier(LayoutTableCase& t)
{
    Gateway gateway(t.Folder());
    ASSERT_TRUE(gateway.server.ok());
    t.Main().m_strUserGUID = QStringLiteral("0A1B-22");
    CAlipayCashierDlg dlg(&t.Main());
    dlg.m_fAmount = 128.5;
    dlg.SetQueryPauseMs(0);
    t.ExpectFits(dlg, QStringLiteral("cashier: checking"));
    // The gateway still holds back the account query, which keeps the dialog in its checking state
    // while it is measured.
    ASSERT_EQ(dlg.m_nChecking, 1);
    t.ExpectFitsAfter(dlg, QStringLiteral("cashier: unbound"), [&] {
        gateway.LetGo();
        // qWaitFor keeps the event loop running, so the reply can reach the dialog. A failed
        // ASSERT here leaves only the lambda, not the case.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.m_nChecking == 0; }));
    });
    EXPECT_TRUE(dlg.m_strAccount.isEmpty());
    // The signal is emitted by hand with an account, as the local gateway answers the account
    // query with an empty one.
    t.ExpectFitsAfter(dlg, QStringLiteral("cashier: bound"),
                      [&] { emit dlg.bindChecked(1, QStringLiteral("shop.junhengbu@example.cn"), QString()); });
    ASSERT_FALSE(dlg.m_strAccount.isEmpty());
    CSkinEdit* barcode = dlg.findChild<CSkinEdit*>(QStringLiteral("ctl_2483"));
    ASSERT_NE(barcode, nullptr);
    barcode->setText(QStringLiteral("286012345678901234"));
    // The refusals with their own words, a collected payment, then an
    // outcome left unknown.
    const struct {
        const char* error;
        const char16_t* hint;
    } refusals[] = {{"ERROR_BALANCE", u"顾客的支付宝余额不足！"},
                    {"ERROR_OVER_MAX_TOTAL", u"超过单笔交易规定的最高额度！"},
                    {"barcodeUnknown", u"条码无效！请重新扫描或输入条码."}};
    // Checking the hint as well shows that the window was measured with the words of this very
    // refusal.
    for (const auto& refusal : refusals) {
        t.ExpectFitsAfter(dlg, QStringLiteral("cashier: failed pay ") + QLatin1String(refusal.error), [&] {
            gateway.Pay(GatewayReply(false, refusal.error));
            dlg.OnButtonPay();
        });
        EXPECT_EQ(dlg.HintText(), QString::fromUtf16(refusal.hint));
    }
    t.ExpectFitsAfter(dlg, QStringLiteral("cashier: collected"), [&] {
        gateway.Pay(GatewayReply(true));
        dlg.OnButtonPay();
    });
    ASSERT_EQ(dlg.m_nPaid, 1);
    t.ExpectFitsAfter(dlg, QStringLiteral("cashier: failed pay of unknown outcome"), [&] {
        // This press comes while m_nPaid is still 1 from the collected payment. The amount and
        // barcode are entered after it, and the second press sends the charge that times out.
        dlg.OnButtonPay();
        dlg.findChild<CSkinEdit*>(QStringLiteral("ctl_2482"))->setText(QStringLiteral("56.00"));
        barcode->setText(QStringLiteral("286012345678901234"));
        gateway.Pay(GatewayReply(false, "ERROR_TIMEOUT"));
        dlg.OnButtonPay();
    });
    // A timeout does not tell whether money was taken, so the order must still be remembered.
    EXPECT_FALSE(dlg.PendingOrder().isEmpty());

    CAlipayBindDlg bind(&t.Main());
    t.ExpectFits(bind, QStringLiteral("cashier: bind"));
}

}  // namespace

void RegisterSideWindowLayoutCases()
{
    RegisterLayoutCase("SmsWindow", __FILE__, __LINE__, SmsWindow);
    RegisterLayoutCase("AddressBook", __FILE__, __LINE__, AddressBook);
    // Gives two cases, AppCentreTilesAt1024x768 and AppCentreTilesAt1920x1080.
    for (const QSize screen : {QSize(1024, 768), QSize(1920, 1080)}) {
        const std::string name = "AppCentreTilesAt" + std::to_string(screen.width()) + "x" + std::to_string(screen.height());
        // The screen is captured by value, since the loop variable is gone by the time a stored
        // case runs.
        RegisterLayoutCase(name.c_str(), __FILE__, __LINE__, [screen](LayoutTableCase& t) { AppCentre(t, screen); });
    }
    RegisterLayoutCase("WebAccountDialog", __FILE__, __LINE__, WebAccount);
    RegisterLayoutCase("BarcodeCashier", __FILE__, __LINE__, Cashier);
}
