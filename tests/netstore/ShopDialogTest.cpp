// The shop dialog: reading the shop through the stand-in proxy, storing
// it, the grid, and the copy into the shop's own name and address.
#include "CTBLoginDlg.h"
#include "CTBShopDlg.h"
#include "EventWait.h"
#include "NetStoreFixture.h"
#include "StoreUi.h"

#include <CBalloonTip.h>
#include <CSkinBtn.h>
#include <CSysBLL.h>
#include <GridHelpers.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Has neither sid nor cid, and the test of a stored shop relies on that to see both saved as "0".
const std::string kShop = R"({"shop_get_response":{"nick":"小店","title":"钧衡小店","address":"文一路1号",)"
                          R"("state":"浙江","city":"杭州","district":"西湖区","zip":"310000"}})";

// Opens the dialog on a logged-in account with its automatic read switched off, so a test decides
// when RefreshShop runs and what the proxy answers by then.
class ShopDialog : public NetStoreFixture {
protected:
    void SetUp() override
    {
        NetStoreFixture::SetUp();
        main->m_strStoreAccount = QStringLiteral("acc1");
        // The account is set before the login check, and the dialog is built after both.
        ASSERT_TRUE(hub->CheckTBLogin());
        dlg = std::make_unique<CTBShopDlg>(*main, *hub);
        // Left running, the timer would start a read of its own and add requests and boxes to
        // those the tests count.
        dlg->ReadTimer().stop();
    }
    void TearDown() override
    {
        // The dialog was built on main and hub, so it goes before the base class takes its fixture
        // down.
        dlg.reset();
        NetStoreFixture::TearDown();
    }
    [[nodiscard]] int shops() { return db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbshop")); }
    // Takes the column first and then the row, both counted from 1.
    [[nodiscard]] QString cell(int col, int row) const { return GetGridCellText(dlg->Grid(), col, row); }

    std::unique_ptr<CTBShopDlg> dlg;
};

TEST_F(ShopDialog, RepliesThatFailTheCheck)
{
    struct Case {
        std::string body;
        QString title;  // empty: no box
        QString text;
    };
    // The code must be exactly "-1" to mean an expired login. With a trailing blank, "-1 " is
    // treated like any other error, whose message serves as both caption and text. The bare words
    // Offline and Error bring up no box.
    const Case cases[] = {
        {"Offline", {}, {}},
        {"Error", {}, {}},
        {R"({"error-message":{"message":"x","code":"-1"}})", StoreTexts::kTitle, StoreTexts::kLoginExpired},
        {R"({"error-message":{"message":"限流","code":"7"}})", QStringLiteral("限流"), QStringLiteral("限流")},
        {R"({"error-message":{"message":"y","code":"-1 "}})", QStringLiteral("y"), QStringLiteral("y")},
        {R"({"foo":1})", StoreTexts::kTitle, StoreTexts::kUnreadable},
        // A shop without its nick cannot be read either.
        {R"({"shop_get_response":{"sid":"1","title":"t"}})", StoreTexts::kTitle, StoreTexts::kUnreadable},
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        reply("/ec/taobao/shop/get", c.body);
        dlg->RefreshShop();
        if (c.title.isEmpty()) {
            EXPECT_TRUE(boxes.shown.isEmpty()) << c.body;
        } else {
            ASSERT_EQ(boxes.shown.size(), 1) << c.body;
            EXPECT_EQ(boxes.shown[0].caption, c.title) << c.body;
            EXPECT_EQ(boxes.shown[0].text, c.text) << c.body;
        }
        // The tables are not emptied between cases, so a row written by one reply would also fail
        // the cases after it.
        EXPECT_EQ(shops(), 0) << c.body;
        EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbaddress")), 0) << c.body;
        EXPECT_FALSE(dlg->SyncButton()->isEnabled()) << c.body;
        EXPECT_TRUE(cell(2, 1).isEmpty()) << c.body;
    }
    const auto sent = proxy.requests("/ec/taobao/shop/get");
    ASSERT_FALSE(sent.empty());
    // The whole target is compared, so the order of the parameters matters as well as their
    // values.
    EXPECT_EQ(sent[0].target, "/ec/taobao/shop/get?twaccount=acc1&format=json&caller=jhb");
}

TEST_F(ShopDialog, AReadShopIsStoredAndShown)
{
    reply("/ec/taobao/shop/get", kShop);
    dlg->RefreshShop();
    EXPECT_TRUE(boxes.shown.isEmpty());
    ASSERT_EQ(shops(), 1);
    // The reply carries no sid, and the column gets "0" in its place; cid is handled alike.
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT sid FROM net_tbshop")), QStringLiteral("0"));
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT cid FROM net_tbshop")), QStringLiteral("0"));
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT nick FROM net_tbshop")), QStringLiteral("小店"));
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT sender_city FROM net_tbaddress")), QStringLiteral("杭州"));
    EXPECT_EQ(SSGetText(dlg->Grid(), 1, SpreadArg::kHeader), QStringLiteral("淘宝店铺信息"));
    const QStringList expected[] = {
        {QStringLiteral("店铺标题"), QStringLiteral("钧衡小店"), QStringLiteral("将其同步至钧衡簿的[店铺名称]")},
        {QStringLiteral("店铺地址"), QStringLiteral("文一路1号"), QStringLiteral("将其同步至钧衡簿的[店铺地址]")},
    };
    for (int row = 1; row <= 2; ++row)
        for (int col = 1; col <= 3; ++col)
            EXPECT_EQ(cell(col, row), expected[row - 1][col - 1]) << row << "," << col;
    // Counts the rows of the grid, title and address, and not the shops.
    EXPECT_EQ(dlg->CountText(), QStringLiteral("2"));
    EXPECT_TRUE(dlg->SyncButton()->isEnabled());
    EXPECT_TRUE(dlg->CancelButton()->isEnabled());
}

TEST_F(ShopDialog, AnExistingSenderAddressStays)
{
    // A row with just a city is enough to count as an existing address, and the shop's 杭州 must not
    // replace it.
    db.execDML(QStringLiteral("INSERT INTO net_tbaddress(sender_city) VALUES('宁波')"));
    reply("/ec/taobao/shop/get", kShop);
    dlg->RefreshShop();
    EXPECT_EQ(shops(), 1);
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbaddress")), 1);
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT sender_city FROM net_tbaddress")), QStringLiteral("宁波"));
}

TEST_F(ShopDialog, SyncCopiesNameAndAddress)
{
    reply("/ec/taobao/shop/get", kShop);
    dlg->show();
    dlg->RefreshShop();
    EXPECT_TRUE(dlg->LastSyncText().isEmpty());
    dlg->SyncButton()->click();
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT CompanyName FROM SystemInfo")), QStringLiteral("钧衡小店"));
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT StoreAddress FROM SystemInfo")), QStringLiteral("文一路1号"));
    // The moment of the sync is not known to the test, so the stored setting is checked for its
    // format and then used as the expected label text.
    const QString when = CSysBLL().GetSysSettingForCString(db, QStringLiteral("TBShopLastUpdate"), QString());
    EXPECT_TRUE(QDateTime::fromString(when, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid()) << when.toStdString();
    EXPECT_EQ(dlg->LastSyncText(), QStringLiteral("最后一次同步时间 ：") + when);
    EXPECT_EQ(dlg->CountLead(), QStringLiteral("共同步了"));
    EXPECT_TRUE(main->calls.contains(QStringLiteral("SetShopName(钧衡小店)")));
    EXPECT_EQ(dlg->Balloon().Text(), QStringLiteral("恭喜，店铺信息同步成功！"));
    EXPECT_EQ(dlg->Balloon().AutoPopDelay(), 3000);
    // A dialog opened later shows the last time.
    CTBShopDlg again(*main, *hub);
    // Only the label set on opening matters here, so the second dialog's own read is stopped.
    again.ReadTimer().stop();
    EXPECT_EQ(again.LastSyncText(), QStringLiteral("最后一次同步时间 ：") + when);
}

TEST_F(ShopDialog, NoAccountAsksForTheLoginAndCloses)
{
    // SetUp has already logged in, so the account is taken away again to make the refresh find
    // none.
    main->m_strStoreAccount.clear();
    int logins = 0;
    // Counts the login dialog and stops its timer without logging in. The account therefore stays
    // empty, and the shop dialog closes without having sent a request.
    runDialog = [&logins](QDialog& dialog) {
        if (auto* login = qobject_cast<CTBLoginDlg*>(&dialog)) {
            login->KeyTimer().stop();
            ++logins;
        }
    };
    dlg->show();
    dlg->RefreshShop();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("很抱歉，由于您很长时间没有操作，淘宝网要求您重新一次淘宝账户!"));
    EXPECT_EQ(boxes.shown[0].iconStyle, 16);
    EXPECT_EQ(logins, 1);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(proxy.requests("/ec/taobao/shop/get").empty());
}

TEST_F(ShopDialog, EnterAndEscapeNeitherConfirmNorClose)
{
    dlg->show();
    for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        // The keys go straight to the dialog, where QDialog by default rejects on Escape and
        // presses the default button on Enter.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(dlg.get(), &press);
    }
    // QDialog::Rejected is 0, the same as an untouched result, so visibility is what shows that
    // Escape did not close the dialog.
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), 0);
}

TEST_F(ShopDialog, TheFirstReadFollowsOpening)
{
    reply("/ec/taobao/shop/get", kShop);
    // A second dialog with its timer left running. The fixture's own is stopped, so the request
    // counted at the end comes from this one. It is not shown, so the read does not depend on
    // being visible.
    CTBShopDlg opened(*main, *hub);
    EXPECT_EQ(opened.windowTitle(), QStringLiteral("钧衡簿-店铺信息同步"));
    EXPECT_EQ(opened.ReadTimer().interval(), 500);
    // Waiting this way keeps the event loop going, which the timer needs to fire. The text turns
    // to 2 once both rows of the shop are in the grid.
    ASSERT_TRUE(QTest::qWaitFor([&opened] { return opened.CountText() == QStringLiteral("2"); }, kEventWaitMs));
    EXPECT_EQ(proxy.requests("/ec/taobao/shop/get").size(), 1u);
}

}  // namespace
