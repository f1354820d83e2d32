// Screenshots of the store hub page, of the shop and product dialogs filled
// from the stand-in proxy, of the order, refund and waybill print lists and
// of the sender dialog, for docs/screenshots. Run under Xvfb with the target
// folder as the argument.
#include "CTBOrderDlg.h"
#include "CTBProductDlg.h"
#include "CTBRefundDlg.h"
#include "CTBSenderDlg.h"
#include "CTBShopDlg.h"
#include "CTBWaybillListDlg.h"
#include "NetStoreFixture.h"
#include "OrderSamples.h"
#include "RefundReplies.h"
#include "WaybillListFixture.h"

#include <CNetDataBLL.h>
#include <CSkinEdit.h>

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Set by main before the tests run and only read afterwards, by Save.
QString g_folder;

// Lets pending events and 300 ms pass so the widget is laid out and painted before it is grabbed.
// A failed save marks the test as failed, but returns only from this helper.
void Save(QWidget& w, const QString& name)
{
    QApplication::processEvents();
    QTest::qWait(300);
    ASSERT_TRUE(w.grab().save(QDir(g_folder).filePath(name)));
}

using Screens = NetStoreFixture;

TEST_F(Screens, Hub)
{
    hub->resize(900, 560);
    hub->show();
    Save(*hub, QStringLiteral("netstore-hub.png"));
}

TEST_F(Screens, ShopFilled)
{
    // The adjacent literals join into one JSON text.
    reply("/ec/taobao/shop/get", R"({"shop_get_response":{"sid":"58001","cid":"16","nick":"钧衡小店",)"
                                 R"("title":"钧衡小店 · 春装上新","address":"杭州市西湖区文一路1号",)"
                                 R"("state":"浙江","city":"杭州","district":"西湖区","zip":"310000"}})");
    main->m_strStoreAccount = QStringLiteral("acc1");
    ASSERT_TRUE(hub->CheckTBLogin());
    CTBShopDlg dlg(*main, *hub);
    // With the timer stopped, the only read is the RefreshShop call below, so the picture does not
    // depend on timing.
    dlg.ReadTimer().stop();
    dlg.show();
    dlg.RefreshShop();
    Save(dlg, QStringLiteral("netstore-shop.png"));
}

TEST_F(Screens, ProductsRead)
{
    QString err;
    CNetDataBLL net;
    // Item 1001 with sku s1 and product H1 are stored before the read. The replies name both, H1
    // as the outer_id of item 1002, next to items that have no stored match.
    ASSERT_EQ(net.UpdateTBProdJHB(db, QStringLiteral("1001"), QStringLiteral("s1"), QString(), QStringLiteral("X100-1"),
                                  QStringLiteral("纯棉T恤 红色"), err),
              0);
    (void)net.AddNetProd(db, QStringLiteral("H1"), QStringLiteral("遮阳帽"));
    // totalResult agrees with the number of items in each reply: three on sale here, one in the
    // inventory below.
    reply("/ec/taobao/items/onsale/get",
          R"({"item_get_response":{"totalResult":"3","items":[)"
          R"({"num_iid":1001,"title":"纯棉T恤","outer_id":"X100","skus":[)"
          R"({"sku_id":"s1","outer_id":"X100R","properties":"颜色:红"},{"sku_id":"s2","outer_id":"X100B","properties":"颜色:蓝"}]},)"
          R"({"num_iid":1002,"title":"遮阳帽","outer_id":"H1","skus":[]},)"
          R"({"num_iid":1003,"title":"羊毛围巾","outer_id":"Z9","skus":[]}]}})");
    reply("/ec/taobao/items/inventory/get",
          R"({"item_get_response":{"totalResult":"1","items":[{"num_iid":1004,"title":"冬季手套","skus":[]}]}})");
    main->m_strStoreAccount = QStringLiteral("acc1");
    CTBProductDlg dlg(*main, *hub);
    // The replaced pause returns at once, so the read does not wait between its steps.
    dlg.SetPause([](int) { return true; });
    dlg.show();
    QSignalSpy finished(&dlg, &CTBProductDlg::ReadFinished);
    dlg.StartRead();
    // Runs the event loop for up to 20 seconds. It counts only a signal sent during the wait, so
    // the read has to finish here and not inside StartRead.
    ASSERT_TRUE(finished.wait(20000));
    Save(dlg, QStringLiteral("netstore-products-read.png"));
}

TEST_F(Screens, OrdersListed)
{
    // The shirt's third value is 10 below price times number: 59.00 x 2 is 118.00, stored as
    // 108.00. The scarf's is lower by 10 too, while the socks match at 25.50.
    ASSERT_TRUE(StoreOrderSample(db, 0,
                                 {{"59.00", "2", "108.00", "纯棉T恤 白色 L"}, {"25.50", "1", "25.50", "棉袜三双装"}},
                                 "10.00"));
    ASSERT_TRUE(StoreOrderSample(db, 1, {{"128.00", "1", "118.00", "羊毛围巾 灰色"}}, "0.00"));
    reply("/ec/taobao/shop/get", R"({"shop_get_response":{"nick":"小店"}})");
    main->m_strStoreAccount = QStringLiteral("acc1");
    ASSERT_TRUE(hub->CheckTBLogin());
    CTBOrderDlg dlg(*main, *hub);
    dlg.show();
    Save(dlg, QStringLiteral("netstore-orders.png"));
}

TEST_F(Screens, RefundsListed)
{
    // The shirt's fee is below its full price, 100 against 59 x 2 = 118, while the hat's equals
    // it. Only the hat has a company and a sid, so the list shows a row with them and one without.
    RefundJson shirt{"6001"};
    shirt.nick = "小林同学";
    shirt.tid = "21887001";
    shirt.title = "纯棉T恤 红色 L";
    shirt.price = "59";
    shirt.num = "2";
    shirt.fee = "100";
    RefundJson hat{"6002"};
    hat.nick = "阿明";
    hat.tid = "21887045";
    hat.title = "遮阳帽";
    hat.price = "35";
    hat.num = "1";
    hat.fee = "35";
    hat.company = "中通快递";
    hat.sid = "ZT7702";
    proxy.answer("/ec/taobao/refunds/get", RefundPages({shirt, hat}));
    main->m_strStoreAccount = QStringLiteral("acc1");
    CTBRefundDlg dlg(*main, *hub);
    dlg.SetPause([](int) { return true; });
    dlg.show();
    QSignalSpy finished(&dlg, &CTBRefundDlg::ReadFinished);
    // The spy already exists when the read begins, and the grab waits for ReadFinished, so the
    // picture shows the complete list.
    dlg.OnReadRefunds();
    ASSERT_TRUE(finished.wait(20000));
    Save(dlg, QStringLiteral("netstore-refunds.png"));
}

using WaybillScreens = WaybillListFixture;

// Leaves 1002 unticked between the two ticked rows, so both states are visible.
TEST_F(WaybillScreens, WaybillListTicked)
{
    CTBWaybillListDlg dlg(*main, *hub);
    dlg.show();
    dlg.OnQuery();
    tick(dlg, {QStringLiteral("1001"), QStringLiteral("1003")});
    Save(dlg, QStringLiteral("netstore-waybill-list.png"));
}

// Grabbed after OnSave, so the picture shows the dialog as saving leaves it.
TEST_F(WaybillScreens, SenderDialog)
{
    CTBSenderDlg dlg(*hub);
    dlg.show();
    dlg.NameEdit()->setText(QStringLiteral("张三"));
    dlg.MobileEdit()->setText(QStringLiteral("13800000001"));
    dlg.OnSave();
    Save(dlg, QStringLiteral("netstore-sender.png"));
}

}  // namespace

// The application object comes first because the tests create widgets.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Read after InitGoogleTest, which removes its own options from argv; otherwise a test filter
    // could be taken for the folder. Without an argument the pictures go to the current folder.
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return RUN_ALL_TESTS();
}
