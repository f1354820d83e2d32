// The order list: its rows per order, the remarks, delete and delivery by
// the row buttons, a reading shown page by page, and what a reading
// refuses meanwhile.
#include "CTBLoginDlg.h"
#include "CTBOrderDlg.h"
#include "CTBOrderGrid.h"
#include "CTBOrderReader.h"
#include "GridClick.h"
#include "NetStoreFixture.h"
#include "OrderSamples.h"

#include <CBalloonTip.h>
#include <CNetDataBLL.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <GridHelpers.h>
#include <IniFile.h>
#include <SpreadApi.h>

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>

#include <gtest/gtest.h>

namespace {

using G = CTBOrderGrid;

using Line = OrderLineSample;

// Opening the order dialog needs this nickname; with none in the reply the list stays empty.
const std::string kShop = R"({"shop_get_response":{"nick":"小店"}})";

// n orders of one line each, as the stand-in proxy pages them.
ServiceServer::Handler Trades(int n)
{
    // Page p of size s carries indexes (p - 1) * s up to min(n, p * s): for n = 12 and size 10,
    // page 2 holds orders 10 and 11. A page past the end has an empty list. total_results is n on
    // each page, which is what the count of pages to ask for rests on.
    return [n](const httplib::Request& req) {
        const int page = std::stoi(req.get_param_value("page_no"));
        const int size = std::stoi(req.get_param_value("page_size"));
        std::string list;
        // OrderSampleJson must leave its object open, because the text appended to it adds the
        // orders array and the closing brace.
        for (int i = (page - 1) * size; i < std::min(n, page * size); ++i)
            list += (list.empty() ? "" : ",") + OrderSampleJson(i) +
                    R"(,"orders":[{"title":"品","num":"1","price":"5","payment":"5"}]})";
        return ServiceServer::Reply{200, R"({"trade_fullinfo_get_response":{"total_results":")" + std::to_string(n) +
                                             R"(","trades":[)" + list + "]}}"};
    };
}

class OrderDialog : public NetStoreFixture {
protected:
    void SetUp() override
    {
        NetStoreFixture::SetUp();
        main->m_strStoreAccount = QStringLiteral("acc1");
        ASSERT_TRUE(hub->CheckTBLogin());
        // Must be answered before open(), which asks for the nickname. A test that wants another
        // answer replaces this one before it opens the dialog.
        reply("/ec/taobao/shop/get", kShop);
    }
    void TearDown() override
    {
        // The dialog was built on *main and *hub, which the base TearDown destroys, so it has to
        // go before them.
        dlg.reset();
        NetStoreFixture::TearDown();
    }
    // Sample i is listed under tid 7000 + i. A failing ASSERT here returns from this helper only,
    // so the test itself runs on after it.
    void store(int i, const std::vector<Line>& lines, const std::string& postFee = "0")
    {
        std::string err;
        ASSERT_TRUE(StoreOrderSample(db, i, lines, postFee, &err)) << err;
    }
    void open()
    {
        // A delay of 0 and a pause that returns at once keep the readings fast; the pause's true
        // means carry on. A test that wants to hold a reading sets its own pause after open().
        dlg = std::make_unique<CTBOrderDlg>(*main, *hub);
        dlg->SetLineDelay(0);
        dlg->SetPause([](int) { return true; });
    }
    [[nodiscard]] QString cell(int col, int row) const { return GetGridCellText(dlg->Grid(), col, row); }
    // The tag tells what the button of a row does, and is empty on rows without a button.
    [[nodiscard]] QString tag(int row) const { return GetGridCellTag(dlg->Grid(), G::kColAction, row); }
    // What a cell shows (a button cell its caption).
    [[nodiscard]] QString shown(int col, int row) const
    {
        // The grid's row number is turned into the model's row by modelRow before the model is
        // asked for the text.
        return dlg->Grid()->model().displayText(dlg->Grid()->modelRow(row), col);
    }
    [[nodiscard]] int rows() const { return SSGetMaxRows(dlg->Grid()); }
    [[nodiscard]] int waiting()
    {
        return db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbbillmain WHERE status='WAIT_SELLER_SEND_GOODS'"));
    }
    // Emits the grid's signal directly, so the dialog need not be shown and no mouse position
    // matters. DeleteAsksAndRemovesOnlyThatOrder also takes the way of a real click.
    void press(int row) { emit dlg->Grid()->ButtonUp(G::kColAction, row); }
    // The header row of the n-th listed order (1-based) of one-line orders.
    static int headOf(int n) { return 1 + (n - 1) * 3; }

    std::unique_ptr<CTBOrderDlg> dlg;
};

// An order of n lines takes n + 2 rows: header, lines, subtotal. Seven one-line orders need 7 * 3
// = 21 rows, while one order of three lines needs 5 and two one-line orders need 6, and both of
// these are filled up to 19.
TEST_F(OrderDialog, EachOrderTakesHeaderLinesAndSubtotalRows)
{
    struct Case {
        const char* name;
        std::vector<int> lineCounts;  // per order, newest first
        int gridRows;
    };
    const Case cases[] = {
        {"one order with three lines", {3}, 19},
        {"seven single-line orders", {1, 1, 1, 1, 1, 1, 1}, 21},
        {"two orders", {1, 1}, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database and reuse the same sample numbers, so the orders of the
        // case before must be gone first.
        CNetDataBLL().DeleteTBBills(db, QString());
        for (size_t i = 0; i < c.lineCounts.size(); ++i)
            store(int(i), std::vector<Line>(size_t(c.lineCounts[i]), Line{"5", "1", "5"}));
        open();
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("钧衡簿-淘宝订单信息"));
        int row = 1;
        for (size_t i = 0; i < c.lineCounts.size(); ++i) {
            const int lines = c.lineCounts[i];
            const QString tid = QString::number(7000 + int(i));
            EXPECT_EQ(cell(0, row), QString::number(i + 1));
            EXPECT_TRUE(cell(G::kColNumIid, row).startsWith(QStringLiteral("订单号：") + tid));
            // Header, lines and subtotal all carry the tid, so a button on any of these rows can
            // be traced to its order.
            for (int r = row; r <= row + lines + 1; ++r)
                EXPECT_EQ(cell(G::kColTid, r), tid) << r;
            // Delete sits on the order's last line and deliver on its subtotal. With three lines
            // from row 1, rows 1 to 3 have no tag, row 4 deletes and row 5 delivers.
            EXPECT_EQ(tag(row + lines), G::kDeleteTag);
            EXPECT_EQ(shown(G::kColAction, row + lines), QStringLiteral("删除"));
            EXPECT_EQ(tag(row + lines + 1), G::kDeliverTag);
            EXPECT_EQ(shown(G::kColAction, row + lines + 1), QStringLiteral("发货"));
            EXPECT_TRUE(cell(G::kColNumIid, row + lines + 1).startsWith(QStringLiteral("小计")));
            for (int r = row; r < row + lines; ++r)
                EXPECT_EQ(tag(r), QString()) << r;
            row += lines + 2;
        }
        // With two one-line orders, rows 1 to 6 are taken; the filler rows then go on from number
        // 3 in row 7 to number 15 in row 19.
        EXPECT_EQ(rows(), c.gridRows);
        // The rows below the last order are numbered on from it.
        for (int r = row, n = int(c.lineCounts.size()) + 1; r <= rows(); ++r, ++n)
            EXPECT_EQ(cell(0, r), QString::number(n)) << r;
        dlg.reset();
    }
}

TEST_F(OrderDialog, SubtotalRemarksAndRowColours)
{
    // Header in row 1, lines in rows 2 and 3, subtotal in row 4. The subtotal adds payments of 20
    // + 30 = 50 and counts of 1 + 2 = 3; the amount received adds the postage of 10 and so reads
    // 60.00.
    store(0, {{"20", "1", "20"}, {"15", "2", "30"}}, "10");
    open();
    EXPECT_EQ(cell(G::kColNumIid, 1),
              QStringLiteral("订单号：7000，买家昵称：买家0，联系电话：13800000000，联系地址：广东省深圳市南山区科技园1号"));
    EXPECT_EQ(cell(G::kColNumIid, 4), QStringLiteral("小计           本单实收金额60.00 （其中含运费:10.00 ）"));
    double v = 0;
    ASSERT_TRUE(SSGetFloat(dlg->Grid(), G::kColPayment, 4, &v));
    EXPECT_DOUBLE_EQ(v, 50);
    ASSERT_TRUE(SSGetFloat(dlg->Grid(), G::kColAmount, 4, &v));
    EXPECT_DOUBLE_EQ(v, 50);
    ASSERT_TRUE(SSGetFloat(dlg->Grid(), G::kColCount, 4, &v));
    EXPECT_DOUBLE_EQ(v, 3);
    ASSERT_TRUE(SSGetFloat(dlg->Grid(), G::kColAmount, 3, &v));
    EXPECT_DOUBLE_EQ(v, 30);
    // The buyer's message stored as "0" by default, and the empty memos.
    EXPECT_EQ(cell(G::kColRemark, 2), QStringLiteral("买家留言:0\n买家备注:\n卖家备注:"));

    // The active row on the highlight; the order's own rows keep theirs.
    SSSetActiveCell(dlg->Grid(), G::kColTitle, 2);
    // Called directly after the active cell is set, so the colours checked below are those of the
    // new active row.
    dlg->OnGridSelect();
    COLORREF back = 0;
    COLORREF fore = 0;
    SSGetColor(dlg->Grid(), G::kColTitle, 2, &back, &fore);
    EXPECT_EQ(back, ListRowLook::kActiveBack);
    SSGetColor(dlg->Grid(), G::kColTitle, 1, &back, &fore);
    EXPECT_EQ(back, G::kHeadBack);
    EXPECT_EQ(fore, G::kHeadText);
    SSGetColor(dlg->Grid(), G::kColTitle, 4, &back, &fore);
    EXPECT_EQ(back, G::kTotalBack);
    EXPECT_EQ(fore, G::kTotalText);
}

TEST_F(OrderDialog, DeleteAsksAndRemovesOnlyThatOrder)
{
    store(0, {{"5", "1", "5"}});
    store(1, {{"5", "1", "5"}});
    open();
    // The boxes take these answers in turn: the first press is cancelled and must leave both
    // orders, the later click is confirmed. boxes.shown keeps adding up, hence 1 and then 2.
    boxes.answers = {MsgBox::ResultCancel, MsgBox::ResultOk};
    // With one-line orders headOf(1) is 1, so row 2 is the line with the delete button and row 3
    // the subtotal with the deliver button. The second order starts at headOf(2) = 4.
    press(headOf(1) + 1);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("您确认删除该订单吗？（只删除钧衡簿中的订单数据， 不影响淘宝网上的）"));
    EXPECT_EQ(waiting(), 2);
    // A real click on the button cell this time.
    dlg->show();
    ASSERT_TRUE(ClickGridCell(dlg->Grid(), G::kColAction, headOf(1) + 1));
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(waiting(), 1);
    // The item lines must go together with the main row, or they would be left without an order.
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbbillitem WHERE tid='7000'")), 0);
    // The remaining order moves up to rows 1 to 3, which makes row 4 a filler row numbered 2.
    EXPECT_EQ(cell(G::kColTid, 1), QStringLiteral("7001"));
    EXPECT_EQ(cell(0, 4), QStringLiteral("2"));
}

TEST_F(OrderDialog, DeliveryGoesThroughItsHookAndReloadsWhenShipped)
{
    store(0, {{"5", "1", "5"}});
    store(1, {{"5", "1", "5"}});
    open();
    // No hook yet: the button does nothing.
    press(headOf(1) + 2);
    EXPECT_EQ(cell(G::kColTid, 1), QStringLiteral("7000"));
    QStringList asked;
    bool shipped = false;
    // The hook's result decides what follows: on false the list stays as it is, on true the dialog
    // lists the orders again from the database.
    dlg->SetDeliveryHook([&](QWidget* parent, const QString& tid) {
        EXPECT_EQ(parent, dlg.get());
        asked.append(tid);
        // Shipped and billed, as a confirmed delivery leaves the order.
        if (shipped) {
            // Both writes come before true is returned, because the new listing that follows must
            // no longer find this order among the waiting ones.
            CNetDataBLL().UpdateTBBillState(db, tid);
            db.execDML(QStringLiteral("UPDATE net_tbbillmain SET local_status='1', local_billcode='XSD1' WHERE tid=?"),
                       {tid});
        }
        return shipped;
    });
    // shipped is still false here, so the hook is asked about 7001 but the order keeps its place.
    press(headOf(2) + 2);
    EXPECT_EQ(cell(G::kColTid, headOf(2)), QStringLiteral("7001"));
    shipped = true;
    press(headOf(1) + 2);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("7001"), QStringLiteral("7000")}));
    // The shipped order left the waiting list.
    EXPECT_EQ(cell(G::kColTid, 1), QStringLiteral("7001"));
    EXPECT_EQ(cell(G::kColTid, headOf(2)), QString());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(OrderDialog, AReadingShowsItsPagesThenTheListShowsTheRemarks)
{
    store(30, {{"5", "1", "5"}});  // an older waiting order: replaced by the reading
    // Twelve orders at ten a page make two pages, of ten and two. In the grid they take 12 * 3 =
    // 36 rows, the last order starting at headOf(12) = 34.
    proxy.answer("/ec/taobao/trades/get", Trades(12));
    open();
    // The spy is connected before the click so that the end of the reading cannot be missed. The
    // click returns while the reading is still under way, and the wait runs the event loop that
    // lets its pages in.
    QSignalSpy finished(dlg.get(), &CTBOrderDlg::ReadFinished);
    dlg->ReadButton()->click();
    EXPECT_TRUE(dlg->IsReading());
    EXPECT_FALSE(dlg->ReadButton()->isEnabled());
    EXPECT_TRUE(dlg->CancelButton()->isVisibleTo(dlg.get()));
    EXPECT_EQ(dlg->Message2(), QStringLiteral("读取过程中，您还可以"));
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_FALSE(dlg->IsReading());
    EXPECT_EQ(dlg->Message1(), QStringLiteral("完成读取！已读取12条“买家已付款，待发货”订单。"));
    EXPECT_EQ(dlg->Message2(), QString());
    EXPECT_TRUE(dlg->ReadButton()->isEnabled());
    EXPECT_FALSE(dlg->CancelButton()->isVisibleTo(dlg.get()));
    EXPECT_EQ(dlg->ShownCount(), 12);
    EXPECT_EQ(rows(), 36);
    EXPECT_EQ(cell(0, headOf(12)), QStringLiteral("12"));
    EXPECT_EQ(cell(G::kColTid, headOf(12)), QStringLiteral("7011"));
    // While reading, the remarks column holds the buyer's message alone.
    EXPECT_EQ(cell(G::kColRemark, 2), QStringLiteral("0"));
    EXPECT_TRUE(dlg->SyncText().startsWith(QStringLiteral("最近一次同步时间 ")));
    // Twelve and not thirteen: the order stored beforehand was replaced by the reading.
    EXPECT_EQ(waiting(), 12);
    // Builds the list again from the database, and only then does the remark cell hold the
    // labelled text instead of the bare message.
    dlg->ShowOrders();
    EXPECT_TRUE(cell(G::kColRemark, 2).startsWith(QStringLiteral("买家留言:0")));
    EXPECT_FALSE(main->IsBusy());
}

TEST_F(OrderDialog, AnOfflineReadingListsTheKeptOrdersAgain)
{
    store(0, {{"5", "1", "5"}});
    // An empty body plays the proxy that can't be reached: it is no readable answer, so it must
    // not replace what is stored.
    reply("/ec/taobao/trades/get", "");
    open();
    QSignalSpy finished(dlg.get(), &CTBOrderDlg::ReadFinished);
    dlg->OnReadOrders();
    // The start empties the grid at once, although the order is still in the database. It is
    // listed again when the reading ends.
    EXPECT_EQ(cell(G::kColTid, 1), QString());
    ASSERT_TRUE(finished.wait(20000));
    // The closing text is the same as that of a full reading, with a count of 0, so the text alone
    // doesn't tell an offline reading apart.
    EXPECT_EQ(dlg->Message1(), QStringLiteral("完成读取！已读取0条“买家已付款，待发货”订单。"));
    EXPECT_EQ(cell(G::kColTid, 1), QStringLiteral("7000"));
    EXPECT_EQ(waiting(), 1);
}

TEST_F(OrderDialog, WhileReadingTheButtonsAndClosingAreRefused)
{
    store(0, {{"5", "1", "5"}});
    proxy.answer("/ec/taobao/trades/get", Trades(25));
    open();
    std::atomic<bool> release{false};
    // Holds the reading's worker after a page until release is set, so the checks below run while
    // a reading is surely in progress. The flag is atomic because the test's thread sets it and
    // the worker reads it. The loop gives up after 20000 sleeps of a millisecond, so a failed
    // assertion can't hang the run for good.
    dlg->SetPause([&release](int) {
        for (int i = 0; i < 20000 && !release.load(); ++i)
            QThread::msleep(1);
        return true;
    });
    dlg->show();
    QSignalSpy finished(dlg.get(), &CTBOrderDlg::ReadFinished);
    dlg->OnReadOrders();
    // Order 7009 is the tenth and last of page one, in row headOf(10) = 28. Once it is shown the
    // whole page is in and the worker is held in the pause.
    ASSERT_TRUE(QTest::qWaitFor([this] { return cell(G::kColTid, headOf(10)) == QStringLiteral("7009"); }, 20000));
    // Row 2 carries the delete button; during a reading the press must not even bring up the
    // question.
    press(headOf(1) + 1);
    EXPECT_TRUE(boxes.shown.isEmpty());
    dlg->CloseButton()->click();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->Balloon().Text(), QStringLiteral("正在读取订单信息，请稍后关闭"));
    EXPECT_EQ(dlg->Balloon().AutoPopDelay(), CTBOrderDlg::kCloseTipMs);
    boxes.answer = MsgBox::ResultOk;
    dlg->OnCancelRead();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("正在读取淘宝网店中的数据，您确认取消读取操作?"));
    // The cancel is only asked for at this point, since the worker is still held. Until it stops,
    // the button is disabled so that it can't be asked for twice.
    EXPECT_FALSE(dlg->CancelButton()->isEnabled());
    EXPECT_EQ(dlg->Message1(), QStringLiteral("正在取消读取数据，请稍后..."));
    // The pause still returns true after the release, so it is the cancel that ends the reading.
    // Page one stays stored, which gives 10 of 25.
    release = true;
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(dlg->Message1(), QStringLiteral("部分信息已读取！已读取10条“买家已付款，待发货”订单，共25条"));
    EXPECT_EQ(waiting(), 10);
    // With the reading over, closing works again, and the corner button ends the dialog as
    // rejected.
    dlg->CornerCloseButton()->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
}

TEST_F(OrderDialog, NoAccountAsksForALoginAndCloses)
{
    open();
    QStringList ran;
    runDialog = [&ran](QDialog& d) {
        // Dialogs are only named here and not run, so the login dialog's timer is stopped before
        // it can fire.
        if (auto* login = qobject_cast<CTBLoginDlg*>(&d))
            login->KeyTimer().stop();
        ran.append(QString::fromLatin1(d.metaObject()->className()));
    };
    dlg->show();
    // Cleared only after the dialog is open, so it is the reading that finds the account gone.
    main->m_strStoreAccount.clear();
    // A box closed otherwise keeps the dialog open and starts nothing.
    boxes.answers = {MsgBox::ResultCancel, MsgBox::ResultOk};
    dlg->OnReadOrders();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->IsReading());
    EXPECT_TRUE(ran.isEmpty());
    // This time the box is answered with OK: the login dialog is run and the order dialog closes.
    // No order request may have reached the proxy by then.
    dlg->OnReadOrders();
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[1].text, QStringLiteral("很抱歉，由于您很长时间没有操作，淘宝网要求您重新登录一次淘宝账户!"));
    EXPECT_EQ(boxes.shown[1].iconStyle, MsgBox::IconPass);
    EXPECT_EQ(ran, QStringList{QStringLiteral("CTBLoginDlg")});
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(proxy.requests("/ec/taobao/trades/get").empty());
}

TEST_F(OrderDialog, WithoutAShopNicknameTheListStaysEmpty)
{
    store(0, {{"5", "1", "5"}});
    // Replaces the reply set in SetUp, and has to stand before open(), which asks for the
    // nickname. The stored order shows that the empty list comes from the missing nickname and not
    // from an empty table.
    reply("/ec/taobao/shop/get", R"({"shop_get_response":{}})");
    open();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("无法获取当前登录账号，请重新登录!"));
    EXPECT_EQ(cell(G::kColTid, 1), QString());
    EXPECT_TRUE(dlg->QueryButton()->isHidden());
    // The opening prepared the memo column once.
    EXPECT_EQ(IniFile::readString(ini(), QStringLiteral("SYSCONFIG"), QStringLiteral("TBUpdate"), QString()),
              QStringLiteral("1"));
}

TEST_F(OrderDialog, ATypedSearchTakesEffectAtTheNextListingAndKeysCloseNothing)
{
    store(0, {{"5", "1", "5"}});
    store(1, {{"5", "1", "5"}});
    open();
    dlg->show();
    dlg->SearchEdit()->setFocus();
    dlg->SearchEdit()->setText(QStringLiteral("买家1"));
    // A plain QDialog may press a default button on Return and rejects on Escape. This one must do
    // neither, nor may Return start a search or a reading.
    QTest::keyClick(dlg->SearchEdit(), Qt::Key_Return);
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->IsReading());
    EXPECT_EQ(cell(G::kColTid, 1), QStringLiteral("7000"));
    // Only now is the typed text applied: it matches the buyer of sample 1 alone, so 7001 moves to
    // the top and the second place is empty.
    dlg->ShowOrders();
    EXPECT_EQ(cell(G::kColTid, 1), QStringLiteral("7001"));
    EXPECT_EQ(cell(G::kColTid, headOf(2)), QString());
    // Enter on the close button closes.
    dlg->CloseButton()->setFocus();
    QTest::keyClick(dlg->CloseButton(), Qt::Key_Return);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(OrderDialog, TheHubsOrderCommandRunsTheOrderList)
{
    QStringList ran;
    runDialog = [&ran](QDialog& d) { ran.append(QString::fromLatin1(d.metaObject()->className())); };
    // The hub hands the dialog to runDialog instead of running it, so the click returns at once.
    // The command must also be recorded once in the usage counts.
    hub->TextButton(CTBDataSyncDlg::kOrders)->click();
    EXPECT_EQ(ran, QStringList{QStringLiteral("CTBOrderDlg")});
    EXPECT_EQ(uses(QStringLiteral("452")), 1);
}

}  // namespace
