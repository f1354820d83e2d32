// The refund dialog: refunds listed four rows each, the quantity edit, the
// single and the batch return, and the returns refused while reading.
#include "CTBRefundDlg.h"
#include "CTBRefundReadJob.h"
#include "NetStoreFixture.h"
#include "RefundReplies.h"

#include <CBalloonTip.h>
#include <CNetDataBLL.h>
#include <CSkinBtn.h>
#include <CSpreadGrid.h>
#include <CSysBLL.h>
#include <GridHelpers.h>
#include <SpreadApi.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>

#include <atomic>

#include <gtest/gtest.h>

namespace {

// The clock is fixed so that the stored batch time can be compared as text: "2026-05-01 09:30:00".
const QDateTime kNow(QDate(2026, 5, 1), QTime(9, 30, 0));

// The tests hand refunds to the proxy, let the dialog read them and then work on the grid. A
// refund takes four rows, so number n has its head in row 4(n-1)+1 and its item in row 4n: the
// second one has rows 5 and 8.
class RefundDialog : public NetStoreFixture {
protected:
    void SetUp() override
    {
        NetStoreFixture::SetUp();
        main->m_strStoreAccount = QStringLiteral("acc1");
        // Set before the dialog is made, so no time shown or stored comes from the real clock.
        main->SetClock([] { return kNow; });
        dlg = std::make_unique<CTBRefundDlg>(*main, *hub);
        dlg->SetPause([](int) { return true; });
    }
    void TearDown() override
    {
        // Goes before the base teardown, as the dialog was built on the main window and the hub.
        dlg.reset();
        NetStoreFixture::TearDown();
    }
    void read(const std::vector<RefundJson>& refunds)
    {
        // The reply must be there before the reading starts, and the spy before the call that
        // leads to its signal.
        proxy.answer("/ec/taobao/refunds/get", RefundPages(refunds));
        QSignalSpy finished(dlg.get(), &CTBRefundDlg::ReadFinished);
        dlg->OnReadRefunds();
        ASSERT_TRUE(finished.wait(20000));
    }
    [[nodiscard]] QString cell(int col, int row) const { return GetGridCellText(dlg->Grid(), col, row); }
    [[nodiscard]] int returnBills() { return db.execScalar(QStringLiteral("SELECT COUNT(*) FROM SaleBills WHERE BillType=4")); }
    std::unique_ptr<CTBRefundDlg> dlg;
};

TEST_F(RefundDialog, EachRefundIsListedInFourRows)
{
    RefundJson second{"r2"};
    second.nick = "amy";
    RefundJson kept{"r3"};
    // A refund without returned goods is not listed. It is sent between the other two to show that
    // it leaves no gap: r2 follows directly in rows 5 to 8.
    kept.goodReturn = "false";
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("钧衡簿-淘宝退款单信息"));
    read({{"r1"}, kept, second});
    ASSERT_EQ(dlg->ListedRefunds(), 2);
    EXPECT_EQ(cell(CTBRefundDlg::kColNumIid, 1),
              QStringLiteral("买家昵称：bob, 退款单号：r1, 订单号：1001, 物流公司：圆通速递，物流单号：YT1"));
    EXPECT_EQ(SSGetText(dlg->Grid(), CTBRefundDlg::kColNumIid, 2), QStringLiteral("退款原因：尺码不合适 "));
    EXPECT_EQ(SSGetText(dlg->Grid(), CTBRefundDlg::kColNumIid, 3), QStringLiteral("退款说明：0 "));
    // The item row from column 1 to 8. The action column is empty here because the button sits in
    // the head row, and the last column holds the refund's id.
    const QStringList item = {cell(1, 4), cell(2, 4), cell(3, 4), cell(4, 4), cell(5, 4), cell(6, 4), cell(7, 4),
                              cell(8, 4)};
    EXPECT_EQ(item, (QStringList{QStringLiteral("501"), QStringLiteral("T恤"), QStringLiteral("10.00"), QStringLiteral("2"),
                                 QStringLiteral("20.00"), QStringLiteral("15.00"), QString(), QStringLiteral("r1")}));
    EXPECT_TRUE(cell(CTBRefundDlg::kColNumIid, 5).startsWith(QStringLiteral("买家昵称：amy, 退款单号：r2")));
    EXPECT_EQ(cell(CTBRefundDlg::kColRefundId, 8), QStringLiteral("r2"));
    EXPECT_EQ(cell(CTBRefundDlg::kColNo, 5), QStringLiteral("2"));
    // Numbering goes on below the last refund.
    EXPECT_EQ(cell(CTBRefundDlg::kColNo, 9), QStringLiteral("3"));
    COLORREF back = 0;
    COLORREF fore = 0;
    SSGetColor(dlg->Grid(), CTBRefundDlg::kColTitle, 1, &back, &fore);
    EXPECT_EQ(fore, CTBRefundDlg::kHeadText);
    SSGetColor(dlg->Grid(), CTBRefundDlg::kColTitle, 4, &back, &fore);
    EXPECT_EQ(back, CTBRefundDlg::kItemBack);
    // The cell types are asked of the model, which counts rows in its own way, so the grid's row
    // is converted first.
    EXPECT_EQ(dlg->Grid()->model().cellType(dlg->Grid()->modelRow(1), CTBRefundDlg::kColAction).kind, CellKind::Button);
    EXPECT_TRUE(dlg->ReturnButtonEnabled(1));
    EXPECT_TRUE(dlg->BatchButton()->isEnabled());
    EXPECT_EQ(dlg->StatusText(), QStringLiteral("完成读取！已读取2条“已完成”退款单"));
    EXPECT_EQ(dlg->Balloon().Text(), QStringLiteral("请修改退货数量！"));
    EXPECT_FALSE(main->IsBusy());

    // A second reading replaces the stored copies and lists them again.
    read({{"r1"}, second});
    EXPECT_EQ(dlg->ListedRefunds(), 2);
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbrefund")), 2);
}

TEST_F(RefundDialog, TheQuantityEditSetsTheAmount)
{
    RefundJson r{"r1"};
    r.price = "12.5";
    read({r});
    struct Case {
        const char* quantity;
        const char* amount;
        bool refused;
    };
    // The second case builds on the first. 3 times 12.5 makes 37.50, and the refused 0 must leave
    // that amount as it is.
    for (const Case& c : {Case{"3", "37.50", false}, Case{"0", "37.50", true}}) {
        SSSetText(dlg->Grid(), CTBRefundDlg::kColQuantity, 4, QString::fromUtf8(c.quantity));
        bool cancel = false;
        // The handler refuses by setting the flag behind the pointer, which keeps the user in the
        // cell.
        emit dlg->Grid()->LeaveCell(CTBRefundDlg::kColQuantity, 4, CTBRefundDlg::kColTitle, 4, &cancel);
        EXPECT_EQ(cell(CTBRefundDlg::kColAmount, 4), QString::fromUtf8(c.amount)) << c.quantity;
        EXPECT_EQ(cancel, c.refused) << c.quantity;
        if (c.refused) {
            EXPECT_EQ(dlg->Balloon().Text(), QStringLiteral("请输入大于0的整数！"));
        }
    }
}

TEST_F(RefundDialog, TheHeadRowsButtonReturnsItsRefund)
{
    read({{"r1"}});
    // The button is in row 1 but the quantity it uses is in row 4. With 0 there the click ends in
    // a balloon and no bill.
    SSSetText(dlg->Grid(), CTBRefundDlg::kColQuantity, 4, QStringLiteral("0"));
    emit dlg->Grid()->ButtonUp(CTBRefundDlg::kColAction, 1);
    EXPECT_EQ(dlg->Balloon().Text(), QStringLiteral("请输入大于1的数值！"));
    EXPECT_EQ(returnBills(), 0);
    SSSetText(dlg->Grid(), CTBRefundDlg::kColQuantity, 4, QStringLiteral("2"));
    emit dlg->Grid()->ButtonUp(CTBRefundDlg::kColAction, 1);
    EXPECT_EQ(cell(CTBRefundDlg::kColAction, 1), QStringLiteral("OK"));
    // The id is cleared once the refund is converted. In the batch test below the failed refund
    // keeps its id and is the one tried again.
    EXPECT_EQ(cell(CTBRefundDlg::kColRefundId, 4), QString());
    EXPECT_FALSE(dlg->ReturnButtonEnabled(1));
    EXPECT_EQ(dlg->Balloon().Text(), QStringLiteral("操作成功，该单已经生成钧衡簿的退货单！"));
    ASSERT_EQ(returnBills(), 1);
    // The operator by name, as every bill shows it.
    EXPECT_EQ(db.execScalarStr(QStringLiteral("SELECT UserName FROM SaleBills WHERE BillType=4"), {}),
              main->m_strUserName);
    // Makes sure that the check before it means something: with equal name and id it would pass
    // for either.
    EXPECT_NE(main->m_strUserName, main->m_strUserID);
    // A single return leaves the last batch time alone.
    EXPECT_EQ(dlg->LastSyncText(), QString());
}

TEST_F(RefundDialog, ABatchReportsTheRefundWithoutALocalProduct)
{
    // Links item 777 to a product that does not exist, which makes the conversion of r3 fail.
    db.execDML(QStringLiteral("INSERT INTO net_tbprodjhb(num_iid,prodid,sku_id) VALUES('777','99999','')"));
    RefundJson lost{"r3"};
    lost.numIid = "777";
    read({{"r1"}, {"r2"}, lost, {"r4"}});
    dlg->OnBatchReturn();
    // Heads of the first, second and fourth refund. The fourth comes after the failed one, so a
    // failure does not stop the batch.
    for (int head : {1, 5, 13})
        EXPECT_EQ(cell(CTBRefundDlg::kColAction, head), QStringLiteral("OK")) << head;
    EXPECT_EQ(cell(CTBRefundDlg::kColAction, 9), QStringLiteral("错误:未找到本地货品"));
    EXPECT_EQ(cell(CTBRefundDlg::kColRefundId, 12), QStringLiteral("r3"));
    EXPECT_EQ(dlg->Balloon().Text(), QStringLiteral("淘宝退款单数据同步成功3条，失败1！"));
    EXPECT_EQ(returnBills(), 3);
    // The batch time is stored even though one refund failed.
    EXPECT_EQ(CSysBLL().GetSysSettingForCString(db, QStringLiteral("TBRefundLastUpdate"), QString()),
              QStringLiteral("2026-05-01 09:30:00"));
    EXPECT_EQ(dlg->LastSyncText(), QStringLiteral("最后一次同步时间 ：2026-05-01 09:30:00"));
    // Only the failed one is tried again.
    dlg->OnBatchReturn();
    EXPECT_EQ(dlg->Balloon().Text(), QStringLiteral("淘宝退款单数据同步成功0条，失败1！"));
    EXPECT_EQ(returnBills(), 3);
    // The next opening shows the time.
    CTBRefundDlg reopened(*main, *hub);
    EXPECT_EQ(reopened.LastSyncText(), QStringLiteral("最后一次同步时间 ：2026-05-01 09:30:00"));
}

TEST_F(RefundDialog, SelectingARowMarksItAndKeepsTheQuantityCell)
{
    read({{"r1"}, {"r2"}});
    struct Case {
        int col;
        int row;
        int activeCol;
    };
    // Column 4 is the quantity and can be active only in an item row. In head row 1 the same
    // column leads to column 8, and so does column 2 in item row 8.
    for (const Case& c : {Case{4, 4, 4}, Case{4, 1, 8}, Case{2, 8, 8}}) {
        dlg->OnGridSelect(c.col, c.row);
        int col = 0;
        int row = 0;
        SSGetActiveCell(dlg->Grid(), &col, &row);
        EXPECT_EQ(col, c.activeCol) << c.col << "," << c.row;
        EXPECT_EQ(row, c.row) << c.col << "," << c.row;
        COLORREF back = 0;
        COLORREF fore = 0;
        SSGetColor(dlg->Grid(), CTBRefundDlg::kColTitle, c.row, &back, &fore);
        EXPECT_EQ(back, CTBRefundDlg::kSelectedBack) << c.row;
        // Looks at the item row of the other refund. From the second case on that is row 4,
        // selected in the first case, so an old mark that was not taken away would show.
        SSGetColor(dlg->Grid(), CTBRefundDlg::kColTitle, c.row == 4 ? 8 : 4, &back, &fore);
        EXPECT_EQ(back, CTBRefundDlg::kRowBack) << c.row;
    }
}

TEST_F(RefundDialog, ARefundConvertedMeanwhileCountsAsConverted)
{
    read({{"r1"}});
    // Marks the refund as converted behind the dialog's back, while its grid still offers it for
    // return.
    db.execDML(QStringLiteral("UPDATE net_tbrefund SET local_status='1' WHERE refund_id='r1'"));
    dlg->OnBatchReturn();
    EXPECT_EQ(dlg->Balloon().Text(), QStringLiteral("恭喜，淘宝退款单数据同步成功！"));
    EXPECT_EQ(cell(CTBRefundDlg::kColAction, 1), QStringLiteral("OK"));
    // It counts as a success in the balloon and the grid, but no bill was written here.
    EXPECT_EQ(returnBills(), 0);
}

TEST_F(RefundDialog, TheClothingBillOnlyWhenBothSettingsSaySo)
{
    struct Case {
        int feature;
        const char* industry;
        int syncState;  // the clothing save marks its bills
    };
    // Only feature 1 together with the clothing industry gives a marked bill. Each of the other
    // two cases breaks one of the two conditions.
    const Case cases[] = {{1, "服装鞋帽", 1}, {0, "服装鞋帽", 0}, {1, "五金建材", 0}};
    int n = 0;
    for (const Case& c : cases) {
        main->m_bIndustryFeature = c.feature;
        main->m_strIndustry = QString::fromUtf8(c.industry);
        // A new id for each case, as a refund converted before would not make another bill.
        const std::string id = "c" + std::to_string(++n);
        read({{id}});
        dlg->OnBatchReturn();
        ASSERT_EQ(cell(CTBRefundDlg::kColAction, 1), QStringLiteral("OK")) << id;
        // The bill is found through the number kept with the refund, because the bills of earlier
        // cases are in the table too.
        EXPECT_EQ(db.execScalar(QStringLiteral("SELECT SyncState FROM SaleBills WHERE BillType=4 AND BillCode="
                                               "(SELECT local_billcode FROM net_tbrefund WHERE refund_id=?)"),
                                {QString::fromStdString(id)}),
                  c.syncState)
            << id;
    }
}

TEST_F(RefundDialog, ReturnsAndClosingWaitForTheReading)
{
    std::atomic<bool> release{false};
    // Only the pause between pages is held; pauses of another length pass at once. The hold is
    // limited to 20000 rounds of at least 1 ms.
    dlg->SetPause([&release](int ms) {
        // Held in the pause after page 1.
        for (int i = 0; ms == CTBRefundReader::kPagePauseMs && i < 20000 && !release.load(); ++i)
            QThread::msleep(1);
        return true;
    });
    proxy.answer("/ec/taobao/refunds/get", RefundPages({{"r1"}, {"r2"}, {"r3"}}));
    dlg->show();
    QSignalSpy finished(dlg.get(), &CTBRefundDlg::ReadFinished);
    dlg->OnReadRefunds();
    // Events have to be processed here for the first page's rows to reach the grid while the
    // reading is held. Two of the three refunds are on that page.
    for (int i = 0; i < 20000 && dlg->ListedRefunds() < 2; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    ASSERT_EQ(dlg->ListedRefunds(), 2);
    ASSERT_TRUE(dlg->IsReading());
    EXPECT_TRUE(main->IsBusy());
    EXPECT_FALSE(dlg->ReadButton()->isEnabled());
    EXPECT_FALSE(dlg->BatchButton()->isEnabled());
    EXPECT_FALSE(dlg->ReturnButtonEnabled(1));
    // The signal is sent directly although the button is disabled, so the handler itself has to
    // refuse, and the same goes for the batch call.
    emit dlg->Grid()->ButtonUp(CTBRefundDlg::kColAction, 1);
    dlg->OnBatchReturn();
    EXPECT_EQ(returnBills(), 0);
    dlg->reject();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->Balloon().Text(), QStringLiteral("正在读取订单信息，请稍后关闭"));
    EXPECT_EQ(dlg->Balloon().AutoPopDelay(), 4000);
    boxes.answer = MsgBox::ResultCancel;
    dlg->OnCancelRead();
    EXPECT_TRUE(dlg->IsReading());
    // Confirming does not end the reading at once. It only notes the wish, as the status text
    // says, and the reading stops when the pause is released.
    boxes.answer = MsgBox::ResultOk;
    dlg->OnCancelRead();
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[1].text, QStringLiteral("正在读取淘宝网店中的数据，您确认取消读取操作?"));
    EXPECT_EQ(dlg->StatusText(), QStringLiteral("正在取消读取数据，请稍后..."));
    release = true;
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(dlg->StatusText(), QStringLiteral("部分信息已读取！已读取2条“已完成”退款单"));
    // One request means that the second page, with r3, was never asked for.
    EXPECT_EQ(proxy.requests("/ec/taobao/refunds/get").size(), 1u);
    EXPECT_TRUE(dlg->ReturnButtonEnabled(1));
    EXPECT_TRUE(dlg->BatchButton()->isEnabled());
    EXPECT_FALSE(main->IsBusy());
    dlg->OnClose();
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(RefundDialog, TheHubOpensItForCommandFour)
{
    QString opened;
    // Notes the name of the dialog instead of running it. It stays in place for the rest of the
    // test, so a login dialog opened later would also return without a sign-in.
    runDialog = [&opened](QDialog& d) { opened = d.objectName(); };
    hub->OnSyncRefunds();
    EXPECT_EQ(opened, QStringLiteral("CTBRefundDlg"));
    EXPECT_EQ(uses(QStringLiteral("454")), 1);
    // Without a login the reading asks for one and the dialog closes.
    main->m_strStoreAccount.clear();
    // This is the fixture's own dialog, not the one the hub opened above.
    dlg->show();
    dlg->OnReadRefunds();
    EXPECT_EQ(texts().value(0), QStringLiteral("很抱歉，由于您很长时间没有操作，淘宝网要求您重新登录一次淘宝账户!"));
    EXPECT_FALSE(dlg->isVisible());
    // The login is checked before anything is sent, so the shop gets no request.
    EXPECT_TRUE(proxy.requests("/ec/taobao/refunds/get").empty());
}

}  // namespace
