// The delivery dialog against the stand-in proxy: what it shows as it opens,
// the checks, the two requests as sent, the replies, the local updates and
// the sale bill, and the 发货 command of the order list.
#include "CTBDeliveryDlg.h"
#include "CTBDeliveryFlow.h"
#include "CTBLoginDlg.h"
#include "CTBOrderDlg.h"
#include "CTBOrderGrid.h"
#include "DeliveryFixture.h"

#include <CBalloonTip.h>
#include <CNetDataBLL.h>
#include <CSkinBtn.h>
#include <CSpreadGrid.h>

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

using Dlg = CTBDeliveryDlg;
using DeliveryDialog = DeliveryFixture;

// The sale number follows directly on this text, so the box is compared with kSaleDone +
// firstSaleCode(): XSD, the year and month, then 0001.
const QString kSaleDone = QStringLiteral("订单生成销售单成功！销售单号为");

TEST_F(DeliveryDialog, OpensWithTheOrderAndTheStoredSender)
{
    // open() builds the dialog, calls Init() and shows it, and opened keeps what Init() returned.
    // The assertion ends the test if that failed, since the fields below would then mean nothing.
    open();
    ASSERT_TRUE(opened);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("钧衡簿-确认淘宝发货"));
    // The sender's values are those the fixture stores in SetUp(); the receiver's come with order
    // 1001.
    const struct {
        int id;
        const char* text;
    } lists[] = {{Dlg::kSenderState, "广东省"},   {Dlg::kSenderCity, "深圳市"},   {Dlg::kSenderDistrict, "南山区"},
                 {Dlg::kReceiverState, "广东省"}, {Dlg::kReceiverCity, "深圳市"}, {Dlg::kReceiverDistrict, "南山区"},
                 {Dlg::kDeliveryForm, "物流订单发货"}};
    for (const auto& l : lists)
        EXPECT_EQ(list(l.id)->currentText(), QString::fromUtf8(l.text)) << l.id;
    const struct {
        int id;
        const char* text;
    } edits[] = {{Dlg::kSenderName, "张三"},      {Dlg::kSenderMobile, "13800000001"},
                 {Dlg::kSenderZip, "518000"},      {Dlg::kSenderAddress, "科技路1号 A座"},
                 {Dlg::kReceiverName, "李四"},    {Dlg::kReceiverMobile, "13900000002"},
                 {Dlg::kReceiverZip, "518057"},   {Dlg::kReceiverAddress, "高新南一道 8 号"},
                 {Dlg::kWaybill, ""}};
    for (const auto& e : edits)
        EXPECT_EQ(edit(e.id)->text(), QString::fromUtf8(e.text)) << e.id;
    EXPECT_EQ(list(Dlg::kCompany)->count(), 2);
    // Two companies are kept but none is preselected. This index of -1 is what the "no company"
    // case of the Checks test relies on.
    EXPECT_EQ(list(Dlg::kCompany)->currentIndex(), -1);
    // The provinces start the list; a city lists its districts.
    EXPECT_EQ(list(Dlg::kSenderState)->itemText(0), QStringLiteral("北京市"));
    EXPECT_GE(list(Dlg::kReceiverDistrict)->findText(QStringLiteral("福田区")), 0);
    // Areas, order, sender and companies all come from the local database here, so opening must
    // not touch the proxy. With net_tblogst empty it does send a request, as the test of the
    // companies shows.
    EXPECT_TRUE(proxy.requests().empty());
}

TEST_F(DeliveryDialog, StoredAreasAreFoundByTheirBeginningAndTheNickStandsInForAName)
{
    struct Case {
        const char* storedName;
        const char* state;
        const char* city;
        const char* expectedName;
        const char* expectedState;
        const char* expectedCity;
    };
    // In the first case the stored 广东 and 东莞 are the beginnings of the entries 广东省 and 东莞市, which
    // get chosen. In the second no name is stored, so the name field shows 小店, the nick that
    // open() hands to the dialog.
    const Case cases[] = {
        {"张三", "广东", "东莞", "张三", "广东省", "东莞市"},
        {"", "浙江省", "杭州市", "小店", "浙江省", "杭州市"},
        // An area not on the lists leaves the first entries.
        {"王五", "火星", "", "王五", "北京市", "北京市"},
    };
    for (const Case& c : cases) {
        // The district is blanked along with the new state and city, so that the fixture's 南山区 is
        // not left under a city it does not belong to.
        main->m_db.execDML(QStringLiteral("UPDATE net_tbaddress SET sender_name=?,sender_state=?,sender_city=?,"
                                          "sender_district=''"),
                           {QString::fromUtf8(c.storedName), QString::fromUtf8(c.state), QString::fromUtf8(c.city)});
        // The stored sender is read while the dialog opens, so each case needs a new dialog after
        // its UPDATE. open() replaces the one held in dlg.
        open();
        EXPECT_EQ(edit(Dlg::kSenderName)->text(), QString::fromUtf8(c.expectedName)) << c.state;
        EXPECT_EQ(list(Dlg::kSenderState)->currentText(), QString::fromUtf8(c.expectedState)) << c.state;
        EXPECT_EQ(list(Dlg::kSenderCity)->currentText(), QString::fromUtf8(c.expectedCity)) << c.state;
    }
}

TEST_F(DeliveryDialog, ChoosingAProvinceOrCityFillsTheListsBelow)
{
    open();
    // Choosing the province alone must fill both lists below it: its first city, 杭州市, becomes
    // current, and the districts of that city are loaded with the first one chosen.
    choose(Dlg::kReceiverState, QStringLiteral("浙江省"));
    EXPECT_EQ(list(Dlg::kReceiverCity)->currentText(), QStringLiteral("杭州市"));
    EXPECT_EQ(list(Dlg::kReceiverDistrict)->currentIndex(), 0);
    EXPECT_GE(list(Dlg::kReceiverDistrict)->findText(QStringLiteral("西湖区")), 0);
    choose(Dlg::kReceiverState, QStringLiteral("广东省"));
    choose(Dlg::kReceiverCity, QStringLiteral("东莞市"));
    // 东莞市 is 441900 of the area file, a city without districts. The list has to end up empty
    // instead of keeping the districts of the city shown before.
    EXPECT_EQ(list(Dlg::kReceiverDistrict)->count(), 0);
    // The sender's lists are their own.
    EXPECT_EQ(list(Dlg::kSenderCity)->currentText(), QStringLiteral("深圳市"));
}

TEST_F(DeliveryDialog, Checks)
{
    struct Case {
        const char* name;
        // Applied after open(), so each case describes its departure from a freshly opened dialog.
        // The lambdas reach the helpers through a reference to the fixture, which is why open(),
        // edit(), list() and choose() are public there; protected members could not be called this
        // way.
        std::function<void(DeliveryDialog&)> change;
        QString tip;  // empty: the checks pass and the address goes out
        // Id of the control the balloon has to point at, 0 in the cases that pass.
        int at;
    };
    const Case cases[] = {
        {"receiver in 东莞市 without district",
         [](DeliveryDialog& t) {
             t.fillPhysical();
             // This choice empties the district list, so there is nothing to demand from the
             // receiver and the address goes out.
             t.choose(Dlg::kReceiverCity, QStringLiteral("东莞市"));
         },
         {}, 0},
        {"receiver in 深圳市 without district",
         [](DeliveryDialog& t) {
             t.fillPhysical();
             // An index of -1 clears the choice while the entries stay. The same missing district
             // that passes for 东莞市 is refused here, because 深圳市 has districts to choose from.
             t.list(Dlg::kReceiverDistrict)->setCurrentIndex(-1);
         },
         QStringLiteral("请选择买家所在的区！"), Dlg::kReceiverDistrict},
        {"sender in 深圳市 without address",
         [](DeliveryDialog& t) {
             t.fillPhysical();
             t.edit(Dlg::kSenderAddress)->clear();
         },
         QStringLiteral("请填写您的详细地址！"), Dlg::kSenderAddress},
        {"sender in 东莞市 without address",
         [](DeliveryDialog& t) {
             t.fillPhysical();
             // The address demanded from the sender in 深圳市 one case earlier is not demanded in a
             // city without districts.
             t.choose(Dlg::kSenderCity, QStringLiteral("东莞市"));
             t.edit(Dlg::kSenderAddress)->clear();
         },
         {}, 0},
        {"sender without district", [](DeliveryDialog& t) {
             t.fillPhysical();
             // The sender's district may stay open even in 深圳市, unlike the receiver's.
             t.list(Dlg::kSenderDistrict)->setCurrentIndex(-1);
         },
         {}, 0},
        {"sender name first",
         [](DeliveryDialog& t) {
             // Both names are empty and no company is chosen either, yet one tip is expected. The
             // checks run in a fixed order and stop at the first failure, and the sender's name
             // comes before the other two.
             t.edit(Dlg::kSenderName)->clear();
             t.edit(Dlg::kReceiverName)->clear();
         },
         QStringLiteral("请填写发货人名称！"), Dlg::kSenderName},
        {"receiver zip", [](DeliveryDialog& t) { t.edit(Dlg::kReceiverZip)->clear(); },
         QStringLiteral("请填写收货人邮政编码！"), Dlg::kReceiverZip},
        {"no company", [](DeliveryDialog&) {}, QStringLiteral("请选择物流公司名称！"), Dlg::kCompany},
        {"no waybill", [](DeliveryDialog& t) { t.choose(Dlg::kCompany, QStringLiteral("圆通速递")); },
         QStringLiteral("请填写物流单号！"), Dlg::kWaybill},
        {"virtual goods need neither", [](DeliveryDialog& t) { t.choose(Dlg::kDeliveryForm, QStringLiteral("虚拟物品发货")); },
         {}, 0},
    };
    for (const Case& c : cases) {
        // The counts below are per case, so the requests left by a case that passed must be
        // dropped first.
        proxy.clear();
        open();
        c.change(*this);
        dlg->Button(Dlg::kOk)->click();
        if (c.tip.isEmpty()) {
            EXPECT_FALSE(dlg->Balloon().isVisible()) << c.name;
            // Passing the checks shows itself by the address update, the first request of a
            // delivery.
            EXPECT_EQ(proxy.requests("/ec/taobao/trade/develiveraddress/update").size(), 1u) << c.name;
        } else {
            EXPECT_TRUE(dlg->Balloon().isVisible()) << c.name;
            EXPECT_EQ(dlg->Balloon().Text(), c.tip) << c.name;
            // The balloon points 10 pixels right of and below the control's top left corner. For a
            // control at (300, 200) on the screen that is (310, 210).
            EXPECT_EQ(dlg->Balloon().TipPoint(), dlg->Control(c.at)->mapToGlobal(QPoint(10, 10))) << c.name;
            EXPECT_TRUE(proxy.requests().empty()) << c.name;
        }
        if (c.at == Dlg::kWaybill) {
            // A missing waybill also moves the focus into its field, so the number can be typed at
            // once.
            EXPECT_EQ(dlg->focusWidget(), dlg->Control(Dlg::kWaybill)) << c.name;
        }
        // acceptDelivery() is not called in this test, so even a case that passes the checks must
        // leave the order waiting. That also gives the next case the same order to start from.
        EXPECT_EQ(orderField(QStringLiteral("status")), QStringLiteral("WAIT_SELLER_SEND_GOODS")) << c.name;
    }
}

TEST_F(DeliveryDialog, VirtualGoodsDisableTheLogisticsControls)
{
    open();
    // Company and waybill are filled before the form is switched. The empty values checked below
    // therefore show that a virtual delivery drops what was entered, not that nothing had been
    // entered.
    fillPhysical();
    choose(Dlg::kDeliveryForm, QStringLiteral("虚拟物品发货"));
    for (int id : {Dlg::kCompany, Dlg::kWaybill, Dlg::kRefresh})
        EXPECT_FALSE(dlg->Control(id)->isEnabled()) << id;
    acceptDelivery();
    dlg->Button(Dlg::kOk)->click();
    EXPECT_TRUE(dlg->Form().companyCode.isEmpty());
    EXPECT_TRUE(dlg->Form().outerId.isEmpty());
    // The fixture still owns the dialog after it was accepted, so its controls can be tried
    // further: switching back has to enable all three again.
    choose(Dlg::kDeliveryForm, QStringLiteral("物流订单发货"));
    for (int id : {Dlg::kCompany, Dlg::kWaybill, Dlg::kRefresh})
        EXPECT_TRUE(dlg->Control(id)->isEnabled()) << id;
}

TEST_F(DeliveryDialog, AVirtualDeliveryIsSentAfterTheAddressAndMakesTheBill)
{
    open();
    choose(Dlg::kDeliveryForm, QStringLiteral("虚拟物品发货"));
    // The replies must be in place before the click. It runs the address update, the delivery, the
    // local updates and the bill before it returns, which is why the results can be read straight
    // after it.
    acceptDelivery();
    dlg->Button(Dlg::kOk)->click();

    const auto sent = proxy.requests();
    // Both entries are indexed next, so any other number of requests has to end the test here.
    ASSERT_EQ(sent.size(), 2u);
    // The whole target is compared, which fixes the order of the parameters, the empty
    // receiver_phone and the encoding. 李四 is sent as its six UTF-8 bytes, %E6%9D%8E%E5%9B%9B, and
    // a space as +.
    EXPECT_EQ(sent[0].target,
              "/ec/taobao/trade/develiveraddress/update?twaccount=acc1&format=json&tid=1001"
              "&receiver_name=%E6%9D%8E%E5%9B%9B&receiver_phone=&receiver_mobile=13900000002"
              "&receiver_state=%E5%B9%BF%E4%B8%9C%E7%9C%81&receiver_city=%E6%B7%B1%E5%9C%B3%E5%B8%82"
              "&receiver_district=%E5%8D%97%E5%B1%B1%E5%8C%BA"
              "&receiver_address=%E9%AB%98%E6%96%B0%E5%8D%97%E4%B8%80%E9%81%93+8+%E5%8F%B7&receiver_zip=518057");
    // This encoding escapes the underscore too, so virtual_goods is sent as virtual%5Fgoods.
    // seller_area_id is 440305, the id of the sender's 南山区 in the area file. outer_id and
    // company_code are still sent, but empty.
    EXPECT_EQ(sent[1].target,
              "/ec/taobao/trade/delivery?twaccount=acc1&format=json&tid=1001&order_type=virtual%5Fgoods"
              "&outer_id=&company_code=&seller_name=%E5%BC%A0%E4%B8%89&seller_area_id=440305"
              "&seller_address=%E7%A7%91%E6%8A%80%E8%B7%AF1%E5%8F%B7+A%E5%BA%A7&seller_zip=518000"
              "&seller_phone=&seller_mobile=13800000001&memo=");

    // Reading last() needs at least one box. The sale message has to be the final one shown.
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_EQ(boxes.shown.last().text, kSaleDone + firstSaleCode());
    EXPECT_EQ(boxes.shown.last().iconStyle, 96);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(orderField(QStringLiteral("status")), QStringLiteral("WAIT_BUYER_CONFIRM_GOODS"));
    // A confirmed delivery moves local_status from 0 to 1. The refused ones in a later test must
    // leave it at 0.
    EXPECT_EQ(orderField(QStringLiteral("local_status")), QStringLiteral("1"));
    EXPECT_EQ(orderField(QStringLiteral("local_billcode")), firstSaleCode());
    EXPECT_EQ(bills(), 1);
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT UserName FROM SaleBills WHERE BillType=3")), QStringLiteral("老板"));
    // The use is counted with the confirmed delivery, not with the bill: it stays 0 when the
    // marketplace does not confirm, and is 1 even where the bill fails.
    EXPECT_EQ(uses(QStringLiteral("453")), 1);
}

TEST_F(DeliveryDialog, APhysicalDeliveryStoresTheAddressesAndTheLogistics)
{
    open();
    fillPhysical();
    // Both texts differ from the stored 张三 and 8 号, so finding them in the request and in the
    // tables shows that the dialog's current fields are used, not the values it opened with.
    edit(Dlg::kSenderName)->setText(QStringLiteral("张 & 三"));
    edit(Dlg::kReceiverAddress)->setText(QStringLiteral("高新南一道 9 号"));
    acceptDelivery();
    dlg->Button(Dlg::kOk)->click();
    const auto sent = proxy.requests("/ec/taobao/trade/delivery");
    ASSERT_EQ(sent.size(), 1u);
    // params holds decoded values, so the underscore that target shows as %5F reads plainly here.
    EXPECT_EQ(sent[0].params.find("order_type")->second, "delivery_needed");
    EXPECT_EQ(sent[0].params.find("company_code")->second, "SF");
    EXPECT_EQ(sent[0].params.find("outer_id")->second, "SF1234567890");
    // The ampersand cannot split the request.
    EXPECT_EQ(sent[0].params.find("seller_name")->second, "张 & 三");
    // The edited sender is written back to net_tbaddress, the table from which the next dialog
    // fills its sender fields.
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT sender_name FROM net_tbaddress")), QStringLiteral("张 & 三"));
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT companycode||'|'||companyname||'|'||outerid||'|'||"
                                              "receiver_address FROM net_tbbillmain WHERE tid='1001'")),
              QStringLiteral("SF|顺丰速运|SF1234567890|高新南一道 9 号"));
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
}

TEST_F(DeliveryDialog, ADeliveryTheMarketplaceDidNotConfirmLeavesTheOrderWaiting)
{
    const QString notConfirmed = QStringLiteral("淘宝网未确认本次发货，请稍候重试！");
    const QString unreadable = QStringLiteral("钧衡簿无法读取到有效的淘宝数据，请检查网络是否畅通!");
    struct Case {
        std::string body;
        QString title;
        QString text;
    };
    // An is_success of false, 0 or an empty string, or none inside shipping, counts as not
    // confirmed. A reply without shipping, or one that is not JSON, counts as unreadable. An
    // error-message gives its subMsg as both caption and text, and the "m" of message is not
    // shown.
    const Case cases[] = {
        {R"({"delivery_send_response":{"shipping":{"is_success":false}}})", QStringLiteral("钧衡簿"), notConfirmed},
        {R"({"delivery_send_response":{"shipping":{"is_success":0}}})", QStringLiteral("钧衡簿"), notConfirmed},
        {R"({"delivery_send_response":{"shipping":{"is_success":""}}})", QStringLiteral("钧衡簿"), notConfirmed},
        {R"({"delivery_send_response":{"shipping":{}}})", QStringLiteral("钧衡簿"), notConfirmed},
        // No reply at all is no delivery either.
        {"", QStringLiteral("钧衡簿"), unreadable},
        {"Offline", QStringLiteral("钧衡簿"), unreadable},
        {R"({"error-message":{"message":"m","subMsg":"运单号不符合规则","code":"15"}})",
         QStringLiteral("运单号不符合规则"), QStringLiteral("运单号不符合规则")},
        {R"({"foo":1})", QStringLiteral("钧衡簿"), unreadable},
        {R"({"delivery_send_response":{}})", QStringLiteral("钧衡簿"), unreadable},
    };
    // One dialog serves all the cases, so each failure must leave it open and ready for another 确定
    // with its fields still filled.
    open();
    fillPhysical();
    // The address update succeeds throughout, so that each case gets as far as the delivery
    // request.
    reply("/ec/taobao/trade/develiveraddress/update", "{}");
    for (const Case& c : cases) {
        boxes.shown.clear();
        reply("/ec/taobao/trade/delivery", c.body);
        dlg->Button(Dlg::kOk)->click();
        // boxes.shown was emptied for this case, so exactly one message per attempt is allowed,
        // and index 0 is valid below.
        ASSERT_EQ(boxes.shown.size(), 1) << c.body;
        EXPECT_EQ(boxes.shown[0].caption, c.title) << c.body;
        EXPECT_EQ(boxes.shown[0].text, c.text) << c.body;
        EXPECT_EQ(boxes.shown[0].iconStyle, 64) << c.body;
        EXPECT_EQ(orderField(QStringLiteral("status")), QStringLiteral("WAIT_SELLER_SEND_GOODS")) << c.body;
        EXPECT_EQ(orderField(QStringLiteral("local_status")), QStringLiteral("0")) << c.body;
        EXPECT_EQ(bills(), 0) << c.body;
        EXPECT_TRUE(dlg->isVisible()) << c.body;
        // IsShipped() must stay false, or the next click would go straight to the bill and send
        // nothing.
        EXPECT_FALSE(dlg->IsShipped()) << c.body;
    }
    EXPECT_EQ(uses(QStringLiteral("453")), 0);
    // Each attempt sent the address first, then the delivery again.
    EXPECT_EQ(proxy.requests("/ec/taobao/trade/delivery").size(), std::size(cases));
    EXPECT_EQ(proxy.requests("/ec/taobao/trade/develiveraddress/update").size(), std::size(cases));
}

TEST_F(DeliveryDialog, AnAddressTheMarketplaceRefusedStopsBeforeTheDelivery)
{
    struct Case {
        std::string body;
        // Number of message boxes expected, which is 0 for the reply that is only logged.
        int boxes;
        QString text;
    };
    // With no subMsg the message itself is shown, 地址无效. With both present subMsg wins, so "m" does
    // not appear. Either text serves as caption and as content.
    const Case cases[] = {
        {R"({"error-message":{"message":"地址无效","code":"7"}})", 1, QStringLiteral("地址无效")},
        {R"({"error-message":{"message":"m","subMsg":"收货人电话有误","code":"7"}})", 1, QStringLiteral("收货人电话有误")},
        // An unusable reply is only logged.
        {"Error", 0, {}},
    };
    open();
    fillPhysical();
    for (const Case& c : cases) {
        boxes.shown.clear();
        reply("/ec/taobao/trade/develiveraddress/update", c.body);
        dlg->Button(Dlg::kOk)->click();
        ASSERT_EQ(boxes.shown.size(), c.boxes) << c.body;
        // The last case shows no box, so there is no first element to read.
        if (c.boxes > 0) {
            EXPECT_EQ(boxes.shown[0].caption, c.text) << c.body;
            EXPECT_EQ(boxes.shown[0].text, c.text) << c.body;
        }
    }
    // The proxy is not cleared between the cases, so this one check covers all three attempts.
    EXPECT_TRUE(proxy.requests("/ec/taobao/trade/delivery").empty());
    EXPECT_EQ(orderField(QStringLiteral("status")), QStringLiteral("WAIT_SELLER_SEND_GOODS"));
}

TEST_F(DeliveryDialog, AFailedBillKeepsTheShippedOrderListedAndTheNextTryOnlyBills)
{
    // The trigger aborts inserts into SaleBills and nothing else. The delivery and the update of
    // the order go through, and just the billing step fails.
    main->m_db.execDML(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON SaleBills BEGIN SELECT RAISE(ABORT,'full'); END"));
    open();
    fillPhysical();
    acceptDelivery();
    dlg->Button(Dlg::kOk)->click();
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_EQ(boxes.shown.last().text, QStringLiteral("订单生成销售单失败！"));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_NE(dlg->result(), QDialog::Accepted);
    // The marketplace has confirmed, so the status moves on although the bill failed. This status
    // together with an empty local_billcode is how a shipped but unbilled order looks in the
    // database.
    EXPECT_EQ(orderField(QStringLiteral("status")), QStringLiteral("WAIT_BUYER_CONFIRM_GOODS"));
    EXPECT_TRUE(orderField(QStringLiteral("local_billcode")).isEmpty());
    EXPECT_EQ(uses(QStringLiteral("453")), 1);

    // 确定 again in the open dialog: the bill only.
    proxy.clear();
    dlg->Button(Dlg::kOk)->click();
    EXPECT_TRUE(proxy.requests().empty());
    EXPECT_EQ(boxes.shown.last().text, QStringLiteral("订单生成销售单失败！"));
    dlg->Button(Dlg::kCancel)->click();

    long count = 0;
    QString err;
    CppSQLite3Query listed = CNetDataBLL().GetOrderBillsData(main->m_db, QStringLiteral("小店"), QString(), QString(),
                                                             QString(), count, QString(), err);
    // The call returns the number of orders through count. A shipped order stays listed for as
    // long as it has no bill, so that the user can still reach it.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(listed.getStringField(QStringLiteral("tid")), QStringLiteral("1001"));
    // Ends the reading of the list before the trigger is dropped and the order is written again.
    listed.finalize();

    // 发货 of the list once the fault is gone: no request, the bill made.
    main->m_db.execDML(QStringLiteral("DROP TRIGGER refuse"));
    int dialogs = 0;
    // This handler receives the dialogs the command would run, so a count of 0 shows that billing
    // a shipped order opens none.
    runDialog = [&dialogs](QDialog&) { ++dialogs; };
    EXPECT_TRUE(RunTBDelivery(*hub, nullptr, QStringLiteral("1001")));
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(proxy.requests().empty());
    // The refused inserts have used up no number, so the bill still gets the first one of the
    // month.
    EXPECT_EQ(orderField(QStringLiteral("local_billcode")), firstSaleCode());
    EXPECT_EQ(boxes.shown.last().text, kSaleDone + firstSaleCode());
    EXPECT_EQ(bills(), 1);
    // Billed now: the command does nothing more, and the list drops it.
    EXPECT_FALSE(RunTBDelivery(*main, nullptr, QStringLiteral("1001")));
    EXPECT_EQ(bills(), 1);
    listed = CNetDataBLL().GetOrderBillsData(main->m_db, QStringLiteral("小店"), QString(), QString(), QString(), count,
                                             QString(), err);
    // The same query that gave 1 before the bill gives 0 now that local_billcode is filled.
    EXPECT_EQ(count, 0);
}

TEST_F(DeliveryDialog, TheListCommandRunsTheDialogOfAWaitingOrder)
{
    // Set once for both passes; the cancelled one sends no delivery.
    acceptDelivery();
    struct Case {
        bool confirm;
        bool result;
    };
    // The cancelled pass has to come first, as it leaves the order waiting. After the confirmed
    // pass the order is shipped and billed, and the command would not open a dialog for it again.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        CTBDeliveryDlg* seen = nullptr;
        runDialog = [&](QDialog& dialog) {
            seen = qobject_cast<CTBDeliveryDlg*>(&dialog);
            // A fatal assertion inside the lambda returns from the lambda alone, so seen is
            // checked once more after the command.
            ASSERT_NE(seen, nullptr);
            if (!c.confirm) {
                seen->Button(Dlg::kCancel)->click();
                return;
            }
            seen->List(Dlg::kCompany)->setCurrentIndex(0);
            seen->Edit(Dlg::kWaybill)->setText(QStringLiteral("YT100"));
            seen->Button(Dlg::kOk)->click();
        };
        EXPECT_EQ(RunTBDelivery(*hub, nullptr, QStringLiteral("1001")), c.result) << c.confirm;
        // The pointer is compared but not followed, because the dialog belonged to the run that
        // has just ended.
        EXPECT_NE(seen, nullptr);
    }
    EXPECT_EQ(bills(), 1);
    // No order 404 is stored, so there is nothing to ship and the command reports false.
    EXPECT_FALSE(RunTBDelivery(*hub, nullptr, QStringLiteral("404")));
}

TEST_F(DeliveryDialog, TheHubsOrderListShipsThroughTheDeliveryDialog)
{
    acceptDelivery();
    reply("/ec/taobao/shop/get", R"({"shop_get_response":{"nick":"小店"}})");
    QStringList seen;
    // The handler is entered a second time during its first call: the emitted ButtonUp makes the
    // list start the delivery dialog, which arrives here while the list is still running. That
    // nesting gives the order list, then delivery in seen.
    runDialog = [&](QDialog& dialog) {
        if (auto* list = qobject_cast<CTBOrderDlg*>(&dialog)) {
            seen << QStringLiteral("list");
            // Order 1001: its header row, two line rows, then the row of 发货.
            emit list->Grid()->ButtonUp(CTBOrderGrid::kColAction, 4);
        } else if (auto* delivery = qobject_cast<CTBDeliveryDlg*>(&dialog)) {
            seen << QStringLiteral("delivery");
            delivery->Button(Dlg::kCancel)->click();
        }
    };
    // The fixture holds the account acc1, so the command opens the list without a login before it.
    hub->RunCommand(CTBDataSyncDlg::kOrders);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("list"), QStringLiteral("delivery")}));
    // The replies would have accepted the delivery, but the dialog was cancelled, so no bill may
    // exist.
    EXPECT_EQ(bills(), 0);
}

TEST_F(DeliveryDialog, CompaniesAreFetchedWhenNoneAreKeptAndReplacedOnRefresh)
{
    // An empty company table is what makes the opening dialog fetch the list; the fixture had
    // stored two.
    main->m_db.execDML(QStringLiteral("DELETE FROM net_tblogst"));
    // One id comes as a number and the other as a string, and both entries have to be taken. The
    // number 3 is looked up as the text '3' below.
    reply("/ec/taobao/logisticscompany/get",
          R"({"logistics_companies_get_response":{"logistics_companies":{"logistics_company":[)"
          R"({"code":"ZTO","id":3,"name":"中通快递"},)"
          R"({"code":"EMS","id":"4","name":"EMS"}]}}})");
    open();
    ASSERT_TRUE(opened);
    ASSERT_EQ(proxy.requests("/ec/taobao/logisticscompany/get").size(), 1u);
    EXPECT_EQ(proxy.requests("/ec/taobao/logisticscompany/get")[0].target,
              "/ec/taobao/logisticscompany/get?twaccount=acc1&format=json&caller=jhb");
    EXPECT_EQ(list(Dlg::kCompany)->count(), 2);
    // The fetched companies are stored as well as shown, so the next opening finds them.
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT code FROM net_tblogst WHERE id='3'")), QStringLiteral("ZTO"));

    // One company comes back where two were kept, so a count of 1 proves that the refresh replaces
    // the list; adding to it would give 3.
    reply("/ec/taobao/logisticscompany/get",
          R"({"logistics_companies_get_response":{"logistics_companies":{"logistics_company":[)"
          R"({"code":"SF","id":1,"name":"顺丰速运"}]}}})");
    dlg->Button(Dlg::kRefresh)->click();
    EXPECT_EQ(list(Dlg::kCompany)->count(), 1);
    EXPECT_EQ(list(Dlg::kCompany)->itemText(0), QStringLiteral("顺丰速运"));
    // A reply without the list changes nothing, without a word.
    reply("/ec/taobao/logisticscompany/get", R"({"logistics_companies_get_response":{}})");
    dlg->Button(Dlg::kRefresh)->click();
    EXPECT_EQ(list(Dlg::kCompany)->count(), 1);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(DeliveryDialog, WithoutALoginTheDialogAsksForOne)
{
    // An empty account is what the dialog takes as not being logged in.
    main->m_strStoreAccount.clear();
    int logins = 0;
    runDialog = [&logins](QDialog& dialog) {
        if (auto* login = qobject_cast<CTBLoginDlg*>(&dialog)) {
            // The login starts its key timer when it is constructed. Stopped here, it is just
            // counted and asks the proxy for no key, and the account stays empty for the steps
            // below.
            login->KeyTimer().stop();
            ++logins;
        }
    };
    // Opening without companies: the fetch needs the login and closes.
    main->m_db.execDML(QStringLiteral("DELETE FROM net_tblogst"));
    open();
    EXPECT_FALSE(opened);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("很抱歉，由于您很长时间没有操作，需要重新登录!"));
    EXPECT_EQ(boxes.shown[0].iconStyle, 16);
    EXPECT_EQ(logins, 1);

    // Confirming: Yes starts the login and closes, No stays.
    CNetDataBLL::Rows rows = {{QStringLiteral("SF"), QStringLiteral("1"), QStringLiteral("顺丰速运")}};
    QString err;
    // With companies stored again the dialog opens without a fetch, so the missing login is first
    // noticed at 确定.
    ASSERT_EQ(CNetDataBLL().InsertCompany(main->m_db, rows, 1, err), 0);
    // ResultCancel is the No of this question and ResultOk the Yes. Each answer gets its own
    // dialog, since Yes closes it.
    for (const unsigned answer : {MsgBox::ResultCancel, MsgBox::ResultOk}) {
        boxes.shown.clear();
        boxes.answer = answer;
        logins = 0;
        open();
        ASSERT_TRUE(opened);
        // The fields must pass the checks, or a balloon would appear in place of the question
        // about the login.
        fillPhysical();
        dlg->Button(Dlg::kOk)->click();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, QStringLiteral("很抱歉，由于您很长时间没有操作，淘宝网要求您重新登录一次淘宝账户!"));
        EXPECT_EQ(boxes.shown[0].buttonMode, 4);
        const bool yes = answer == MsgBox::ResultOk;
        EXPECT_EQ(logins, yes ? 1 : 0);
        EXPECT_EQ(dlg->isVisible(), !yes);
    }
    // Nothing is sent on either answer: No stays in the dialog, and Yes closes it without going on
    // with the delivery.
    EXPECT_TRUE(proxy.requests("/ec/taobao/trade/develiveraddress/update").empty());
    EXPECT_TRUE(proxy.requests("/ec/taobao/trade/delivery").empty());
}

TEST_F(DeliveryDialog, EscapeIsSwallowedAndEnterRunsTheFocusedButton)
{
    open();
    // The event goes to the dialog itself, not to the focused child, so it is the dialog's own key
    // handling that is tried.
    const auto press = [this](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(dlg.get(), &event);
    };
    press(Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    // With the focus in a field, Enter must neither close the dialog nor start the checks. Had it
    // run 确定, the missing company would have brought up the balloon.
    edit(Dlg::kWaybill)->setFocus();
    press(Qt::Key_Return);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->Balloon().isVisible());
    dlg->Button(Dlg::kOk)->setFocus();
    // Qt reports the main key as Key_Return and the keypad's as Key_Enter. Both have to reach the
    // focused button.
    press(Qt::Key_Enter);
    EXPECT_EQ(dlg->Balloon().Text(), QStringLiteral("请选择物流公司名称！"));
    dlg->Button(Dlg::kCancel)->setFocus();
    press(Qt::Key_Return);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
}

}  // namespace
