// The product dialog's read: rows shown with their linked or matching
// local product, the cancel question and the refused close while reading.
#include "CTBProdReadJob.h"
#include "CTBProductDlg.h"
#include "NetStoreFixture.h"

#include "CTBLoginDlg.h"
#include "GridClick.h"
#include "GridTyping.h"

#include <CBalloonTip.h>
#include <CGrapRadioBox.h>
#include <CProductMultiSelDlg.h>
#include <CSkinBtn.h>
#include <CSkinLabel.h>
#include <CNetDataBLL.h>
#include <CSysBLL.h>
#include <GridHelpers.h>
#include <GridView.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>

#include <gtest/gtest.h>

namespace {

// The three items cover the dialog's cases. 1001 has one SKU whose properties go into its title
// cell, while 1002 and 1003 have an empty SKU list and still make a row each, so a read gives 3
// rows.
const std::string kThreeItems =
    R"({"item_get_response":{"totalResult":"3","items":[)"
    R"({"num_iid":1001,"title":"T恤","outer_id":"X100","skus":[{"sku_id":"s1","outer_id":"X100R","properties":"颜色:红"}]},)"
    R"({"num_iid":1002,"title":"帽子","outer_id":"H1","skus":[]},)"
    R"({"num_iid":1003,"title":"围巾","outer_id":"Z9","skus":[]}]}})";

// Each test starts with one item in each local state: 1001 with SKU s1 is linked to a product,
// 1002 has a product of the same seller code H1 but no link, and 1003 has nothing local. The row
// numbers 1, 2 and 3 used throughout stand for these three in that order.
class ProductDialog : public NetStoreFixture {
protected:
    void SetUp() override
    {
        // The base goes first, because the lines below already use its main window, hub, database
        // and replies.
        NetStoreFixture::SetUp();
        // The account has to be set before the login check. ASaveSignsInAgainWhenTheSessionExpired
        // clears this same member to make the dialog ask for a new login.
        main->m_strStoreAccount = QStringLiteral("acc1");
        ASSERT_TRUE(hub->CheckTBLogin());
        CNetDataBLL net;
        QString err;
        // Makes the link for item 1001, SKU s1, to the product X100-1 named "T恤 红". Neither text
        // equals the shop's own, so a test can tell whether a cell shows the local product or the
        // shop's item.
        ASSERT_EQ(net.UpdateTBProdJHB(db, QStringLiteral("1001"), QStringLiteral("s1"), QString(),
                                      QStringLiteral("X100-1"), QStringLiteral("T恤 红"), err),
                  0)
            << err.toStdString();
        (void)net.AddNetProd(db, QStringLiteral("H1"), QStringLiteral("帽子"));
        // Both replies must be in place before a read starts: it asks for the items on sale and
        // for those in stock, and the status text counts the two separately.
        reply("/ec/taobao/items/onsale/get", kThreeItems);
        reply("/ec/taobao/items/inventory/get", R"({"item_get_response":{"totalResult":"0","items":[]}})");
        // The dialog is made after the database is filled, since its first phase depends on what
        // is stored: a saved last synchronisation time makes it start with the range choice.
        dlg = std::make_unique<CTBProductDlg>(*main, *hub);
        // The hook returns at once, so a read of several pages does not wait between them.
        dlg->SetPause([](int) { return true; });
    }
    void TearDown() override
    {
        // The dialog was built on the main window and the hub, so it is destroyed before the base
        // tears those down.
        dlg.reset();
        NetStoreFixture::TearDown();
    }
    [[nodiscard]] QString cell(int col, int row) const { return GetGridCellText(dlg->Grid(), col, row); }
    void read()
    {
        // The spy is connected before the start so that the signal cannot be missed. The wait runs
        // the event loop, for 20 seconds at most. A failed ASSERT in this helper, as in the
        // others, ends only the helper and not the test that called it.
        QSignalSpy finished(dlg.get(), &CTBProductDlg::ReadFinished);
        dlg->StartRead();
        ASSERT_TRUE(finished.wait(20000));
    }
    // The dialog on screen and read, for the tests that type and click.
    void showAndRead()
    {
        dlg->show();
        // The window must be the active one before keys are sent: press() asks the application for
        // its focus widget and fails when there is none.
        QApplication::setActiveWindow(dlg.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        read();
    }
    void type(int col, int row, const QString& text)
    {
        ASSERT_TRUE(TypeIntoGridCell(dlg->Grid(), col, row, text));
    }
    void press(Qt::Key key)
    {
        // The key goes to whatever holds the focus at that moment, so the same helper serves the
        // grid, an open cell editor and the pick list. Events posted by the key handling are
        // worked off before the caller looks at the result.
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key);
        QApplication::processEvents();
    }
    [[nodiscard]] QPoint active() const
    {
        int col = 0;
        int row = 0;
        SSGetActiveCell(dlg->Grid(), &col, &row);
        // The column is x and the row is y, so expectations read QPoint(column, row).
        return {col, row};
    }
    // Held by pointer so that a test can replace it with a fresh dialog after changing the stored
    // settings.
    std::unique_ptr<CTBProductDlg> dlg;
};

TEST_F(ProductDialog, ReadRowsShowTheirLocalProducts)
{
    // The phases seen in these tests: 0 ready to read everything, 1 choosing the range, 2 reading,
    // 3 read, 5 saving, 6 saved. Without a stored synchronisation time the dialog starts at 0.
    EXPECT_EQ(dlg->Phase(), 0);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("钧衡簿-商品信息同步"));
    QSignalSpy finished(dlg.get(), &CTBProductDlg::ReadFinished);
    dlg->StartRead();
    // The phase changes inside StartRead itself, before the event loop has run. The rows are
    // looked at only after the wait.
    EXPECT_EQ(dlg->Phase(), 2);
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(dlg->Phase(), 3);
    EXPECT_EQ(dlg->StatusText(), QStringLiteral("完成读取！其中销售中的3条，仓库中0条。"));
    ASSERT_EQ(dlg->Rows(), 3);
    // The title cell joins the title, the SKU's properties and the item number: "T恤", "颜色:红" and
    // 1001.
    EXPECT_EQ(cell(CTBProductDlg::kColTitle, 1), QStringLiteral("T恤 颜色:红 1001"));
    EXPECT_EQ(cell(CTBProductDlg::kColState, 1), QStringLiteral("已关联"));
    EXPECT_EQ(cell(CTBProductDlg::kColName, 1), QStringLiteral("T恤 红"));
    // Row 2 was found by its seller code alone, so it shows the product but counts as not linked.
    EXPECT_EQ(cell(CTBProductDlg::kColCode, 2), QStringLiteral("H1"));
    EXPECT_EQ(cell(CTBProductDlg::kColState, 2), QStringLiteral("未关联"));
    // An empty state means that no local product was found. This row is the single one that
    // Unmatched() counts below; the merely unlinked row 2 is not among them.
    EXPECT_EQ(cell(CTBProductDlg::kColState, 3), QString());
    EXPECT_EQ(cell(CTBProductDlg::kColKind, 3), QStringLiteral("销售中"));
    EXPECT_EQ(dlg->Unmatched(), 1);
    // The grid has two header rows: the first names the group of columns, the second the column
    // itself.
    EXPECT_EQ(SSGetText(dlg->Grid(), CTBProductDlg::kColNumIid, SpreadArg::kHeader), QStringLiteral("淘宝网"));
    EXPECT_EQ(SSGetText(dlg->Grid(), CTBProductDlg::kColName, SpreadArg::kHeader + 1), QStringLiteral("品名规格"));
    // The read already stores the shop's rows, one for each line of the grid and before any save.
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbprod")), 3);
}

TEST_F(ProductDialog, CopyThenSaveLinksEveryRow)
{
    QSignalSpy read(dlg.get(), &CTBProductDlg::ReadFinished);
    dlg->StartRead();
    ASSERT_TRUE(read.wait(20000));
    // The same button starts the read and later the save, and its text tells which one is next.
    EXPECT_EQ(dlg->StartButton()->text(), QStringLiteral("同步至钧衡簿"));
    // The copy fills only rows without a local product. Row 3 takes its own seller code Z9 and its
    // title with the item number, while row 1 keeps the name of its linked product.
    dlg->OnCopy();
    EXPECT_EQ(cell(CTBProductDlg::kColCode, 3), QStringLiteral("Z9"));
    EXPECT_EQ(cell(CTBProductDlg::kColName, 3), QStringLiteral("围巾 1003"));
    EXPECT_EQ(cell(CTBProductDlg::kColName, 1), QStringLiteral("T恤 红"));
    QSignalSpy saved(dlg.get(), &CTBProductDlg::SaveFinished);
    dlg->StartButton()->click();
    // As with the read, the phase changes within the click and the result comes with the signal.
    EXPECT_EQ(dlg->Phase(), 5);
    ASSERT_TRUE(saved.wait(20000));
    EXPECT_EQ(dlg->Phase(), 6);
    // Row 2 is linked by the save too, although the copy had nothing to fill in there.
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(cell(CTBProductDlg::kColState, row), QStringLiteral("已关联")) << row;
    EXPECT_EQ(dlg->StatusText(),
              QStringLiteral("同步成功！本次您共同步了3条淘宝商品信息到钧衡簿中,其中销售中的3条，仓库中的0条。"));
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM Products WHERE ProductCode='Z9'")), 1);
    // One link comes from SetUp, and rows 2 and 3 add one each, which makes 3.
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbprodjhb")), 3);
    EXPECT_FALSE(main->IsBusy());
}

TEST_F(ProductDialog, LeavingATypedCodeAppliesTheRules)
{
    QSignalSpy read(dlg.get(), &CTBProductDlg::ReadFinished);
    dlg->StartRead();
    ASSERT_TRUE(read.wait(20000));
    // The row without a local product takes the code of row 2's product.
    SSSetText(dlg->Grid(), CTBProductDlg::kColCode, 3, QStringLiteral("H1"));
    // The cell text was set by code, so the leaving is signalled by hand: first the cell that is
    // left, then the one entered, which makes row 1 the new active row. The null pointer shows
    // that the handler must cope without a place for its refusal.
    emit dlg->Grid()->LeaveCell(CTBProductDlg::kColCode, 3, CTBProductDlg::kColCode, 1, nullptr);
    EXPECT_EQ(cell(CTBProductDlg::kColName, 3), QStringLiteral("帽子"));
    // A typed code finds the product but makes no link yet, so the state is the same as that of
    // row 2.
    EXPECT_EQ(cell(CTBProductDlg::kColState, 3), QStringLiteral("未关联"));
    EXPECT_EQ(cell(CTBProductDlg::kColProductId, 3), cell(CTBProductDlg::kColProductId, 2));
    COLORREF back = 0;
    COLORREF fore = 0;
    SSGetColor(dlg->Grid(), CTBProductDlg::kColTitle, 1, &back, &fore);
    // The colour of the active row moves with the cell: row 1 gets it and row 3, just left, has
    // the normal one again.
    EXPECT_EQ(back, CTBProductDlg::kActiveRowBack);
    SSGetColor(dlg->Grid(), CTBProductDlg::kColTitle, 3, &back, &fore);
    EXPECT_EQ(back, CTBProductDlg::kRowBack);
}

TEST_F(ProductDialog, ClosingIsRefusedWhileReadingAndCancelAsksFirst)
{
    // Atomic because the pause hook polls the flag while the test body sets it.
    std::atomic<bool> release{false};
    dlg->SetPause([&release](int) {
        // The hold ends by itself after 20000 rounds of at least 1 ms, so a test that goes wrong
        // does not hang for good.
        for (int i = 0; i < 20000 && !release.load(); ++i)
            QThread::msleep(1);
        return true;
    });
    std::string many = kThreeItems;
    // The first "3" in quotes in the text is the total. With 30 announced and only 3 items in a
    // reply the read has further pages to get, and so comes to a pause in which it can be held.
    many.replace(many.find("\"3\""), 3, "\"30\"");
    reply("/ec/taobao/items/onsale/get", many);
    dlg->show();
    QSignalSpy finished(dlg.get(), &CTBProductDlg::ReadFinished);
    dlg->StartRead();
    ASSERT_TRUE(dlg->IsBusy());
    // A refused close leaves the dialog on screen and explains itself in a balloon rather than a
    // message box, so boxes.shown is still empty for the count further down.
    dlg->reject();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->Balloon().Text(), QStringLiteral("正在处理商品信息，请稍后关闭"));
    EXPECT_EQ(dlg->Balloon().AutoPopDelay(), 4000);
    // The answer is set beforehand, because the question is answered within OnCancelRead. Cancel
    // here means not to stop, so the read goes on.
    boxes.answer = MsgBox::ResultCancel;
    dlg->OnCancelRead();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("正在读取淘宝网店中的数据，您确认取消读取操作?"));
    EXPECT_TRUE(dlg->IsBusy());
    boxes.answer = MsgBox::ResultOk;
    dlg->OnCancelRead();
    // Released only after the second question, so the read is certainly still running at both. The
    // hook returns true even then, so it is the confirmed cancel that ends the read early.
    release = true;
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_TRUE(dlg->StatusText().startsWith(QStringLiteral("部分信息已读取！")));
    EXPECT_FALSE(main->IsBusy());
    // With the read over, the same dialog closes without objection.
    dlg->OnClose();
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(ProductDialog, TheGridHoldsTheRowsReadAndNoMore)
{
    std::string items = R"({"item_get_response":{"totalResult":"20","items":[)";
    // Twenty items numbered 2000 to 2019 with one title and no SKUs. The comma goes in front of
    // every item but the first, which keeps the list valid JSON.
    for (int i = 0; i < 20; ++i)
        items += (i ? "," : "") + std::string(R"({"num_iid":)") + std::to_string(2000 + i) + R"(,"title":"袜子","skus":[]})";
    items += "]}}";
    struct Case {
        std::string onSale;
        int rows;
        int gridRows;
    };
    // The stand-in answers every page alike: 4 pages of 20 items.
    const Case cases[] = {{kThreeItems, 3, CTBProductDlg::kStartRows}, {items, 80, 80}};
    // Three rows leave the grid at its starting size, while 4 times 20 makes 80 rows and the grid
    // grows to exactly that. A new dialog for each case keeps the size of one from showing in the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        reply("/ec/taobao/items/onsale/get", c.onSale);
        dlg = std::make_unique<CTBProductDlg>(*main, *hub);
        dlg->SetPause([](int) { return true; });
        read();
        EXPECT_EQ(dlg->Rows(), c.rows);
        EXPECT_EQ(SSGetMaxRows(dlg->Grid()), c.gridRows);
        COLORREF back = 0;
        COLORREF fore = 0;
        // The last row of the grid is checked, as it is the one to stay unpainted if rows added
        // later did not get the colour.
        SSGetColor(dlg->Grid(), CTBProductDlg::kColTitle, c.gridRows, &back, &fore);
        EXPECT_EQ(back, CTBProductDlg::kRowBack);
    }
}

TEST_F(ProductDialog, TheRangeOfAReadIsChosenAfterAnEarlierSave)
{
    const QString last = QStringLiteral("2026-12-01 08:00:00");
    // The time must be stored before the dialog is made, because the constructor picks the phase
    // from it: 1 here in place of 0.
    CSysBLL().UpdateSysSetting(db, QStringLiteral("TBProdLastUpdate"), last);
    dlg = std::make_unique<CTBProductDlg>(*main, *hub);
    dlg->SetPause([](int) { return true; });
    EXPECT_EQ(dlg->Phase(), 1);
    EXPECT_EQ(dlg->StatusText(), QStringLiteral("上一次同步淘宝商品信息时间为：") + last);
    EXPECT_FALSE(dlg->RangeLabel()->isHidden());
    EXPECT_EQ(dlg->RangeLabel()->text(), QStringLiteral("选择信息同步范围："));
    // The radios come with the one-shot timer, the start waits for them.
    EXPECT_TRUE(dlg->RecentRadio()->isHidden());
    // The event loop has not run since the dialog was made, so the 100 ms timer is still pending
    // and the state before it can be checked.
    EXPECT_TRUE(dlg->RangeTimer().isActive());
    EXPECT_TRUE(dlg->RangeTimer().isSingleShot());
    EXPECT_EQ(dlg->RangeTimer().interval(), 100);
    EXPECT_FALSE(dlg->StartButton()->isEnabled());
    // Called directly instead of waiting for the timer.
    dlg->ShowRangeChoice();
    EXPECT_FALSE(dlg->RecentRadio()->isHidden());
    EXPECT_FALSE(dlg->AllRadio()->isHidden());
    EXPECT_EQ(dlg->RecentRadio()->text(), QStringLiteral("获取最近修改"));
    EXPECT_EQ(dlg->AllRadio()->text(), QStringLiteral("读取所有货品"));

    struct Case {
        CGrapRadioBox* radio;
        QString start;
    };
    // The last case repeats the first one. It shows that reading everything does not stick as the
    // choice, and that a read without a save leaves the stored time as it was.
    const Case cases[] = {{dlg->RecentRadio(), last}, {dlg->AllRadio(), QString()}, {dlg->RecentRadio(), last}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio->text().toStdString());
        // Cleared so that the requests looked at below belong to this round only. The replies are
        // given again afterwards.
        proxy.clear();
        reply("/ec/taobao/items/onsale/get", kThreeItems);
        reply("/ec/taobao/items/inventory/get", R"({"item_get_response":{"totalResult":"0","items":[]}})");
        c.radio->click();
        EXPECT_EQ(c.radio->GetCheck(), 1);
        EXPECT_TRUE(dlg->StartButton()->isEnabled());
        EXPECT_EQ(dlg->StartModified(), c.start);
        dlg->StartButton()->click();
        // Waits for the phase itself, since this read is started by the button and not by the
        // read() helper.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->Phase() == 3; }, 20000));
        const auto sent = proxy.requests("/ec/taobao/items/onsale/get");
        ASSERT_FALSE(sent.empty());
        // The chosen start goes out with the request for each page. For all goods the parameter is
        // sent with an empty value.
        for (const auto& request : sent)
            EXPECT_EQ(QString::fromStdString(request.params.find("start_modified")->second), c.start);
        // "重新读取" goes back to the choice, none made.
        dlg->RereadButton()->click();
        EXPECT_EQ(dlg->Phase(), 1);
        EXPECT_EQ(dlg->RecentRadio()->GetCheck(), 0);
        EXPECT_EQ(dlg->AllRadio()->GetCheck(), 0);
        EXPECT_FALSE(dlg->StartButton()->isEnabled());
        // The next case clicks a radio again, so the choice is brought up without waiting for the
        // timer.
        dlg->ShowRangeChoice();
    }
}

TEST_F(ProductDialog, ThePromptsAndButtonsFollowThePhases)
{
    EXPECT_EQ(dlg->PromptText(), QString());
    EXPECT_TRUE(dlg->RangeLabel()->isHidden());
    read();
    // The copy is offered because row 3 has no local product. The last part of this test shows the
    // prompt without that offer.
    EXPECT_EQ(dlg->PromptText(),
              QStringLiteral("现在您可以[重新读取]，也可以[直接复制],可以将未匹配商品直接复制到钧衡簿中"));
    dlg->OnCopy();
    QSignalSpy saved(dlg.get(), &CTBProductDlg::SaveFinished);
    dlg->StartButton()->click();
    // Saving shows the prompt with the cancel text as well.
    EXPECT_EQ(dlg->PromptText(), QStringLiteral("[取消读取]"));
    ASSERT_TRUE(saved.wait(20000));
    EXPECT_EQ(dlg->Phase(), 6);
    EXPECT_EQ(dlg->PromptText(), QStringLiteral("您可以[返回]"));
    // After a save the only way on is back, so the start button is gone until another round
    // begins.
    EXPECT_TRUE(dlg->StartButton()->isHidden());
    // Back to another round: a last synchronisation time exists now.
    dlg->RereadButton()->click();
    EXPECT_EQ(dlg->Phase(), 1);
    EXPECT_FALSE(dlg->StartButton()->isHidden());
    // Only the first two digits of the year are compared, so the check does not depend on the time
    // at which the save ran.
    EXPECT_TRUE(dlg->StatusText().startsWith(QStringLiteral("上一次同步淘宝商品信息时间为：20")));

    // Nothing unmatched: no copy offered.
    dlg = std::make_unique<CTBProductDlg>(*main, *hub);
    dlg->SetPause([](int) { return true; });
    dlg->ShowRangeChoice();
    // The earlier save left a synchronisation time, so a range has to be picked before this read.
    dlg->AllRadio()->click();
    read();
    // The copy and save above gave item 1003 its product, so this read finds a local product for
    // all three rows.
    EXPECT_EQ(dlg->Unmatched(), 0);
    EXPECT_EQ(dlg->PromptText(), QStringLiteral("现在您可以[重新读取]"));
}

TEST_F(ProductDialog, ThePickListNamesTheRowsProduct)
{
    showAndRead();
    // Typing in the name lists the products found for the text.
    type(CTBProductDlg::kColName, 3, QStringLiteral("帽"));
    // The list is fetched after typing because there may be none before the first search. The
    // pointer stays good for the whole test: the pick button further down opens this same list.
    CProductMultiSelDlg* list = dlg->PickList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    // The remembered search is the text and the row joined by an underscore: "帽" typed in row 3
    // gives "帽_3", and after the choice the full name takes its place.
    EXPECT_EQ(dlg->LastSearch(), QStringLiteral("帽_3"));
    EXPECT_EQ(list->GetMode(), CProductMultiSelDlg::kSpreadCell);
    // Down moves from the cell into the list, and Return then takes the current entry and closes
    // it.
    press(Qt::Key_Down);
    ASSERT_GE(list->CurrentRow(), 0);
    press(Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(cell(CTBProductDlg::kColName, 3), QStringLiteral("帽子"));
    EXPECT_EQ(cell(CTBProductDlg::kColCode, 3), QStringLiteral("H1"));
    // The choice fills name and code but not the product's id, so the id cell cannot be used to
    // tell whether a row has been given a product.
    EXPECT_EQ(cell(CTBProductDlg::kColProductId, 3), QString());
    EXPECT_EQ(dlg->LastSearch(), QStringLiteral("帽子_3"));
    EXPECT_EQ(active(), QPoint(CTBProductDlg::kColName, 3));
    // Row 2 shows the same product: leaving the cell keeps the choice.
    ASSERT_TRUE(ClickGridCell(dlg->Grid(), CTBProductDlg::kColTitle, 1));
    EXPECT_EQ(cell(CTBProductDlg::kColName, 3), QStringLiteral("帽子"));
    EXPECT_EQ(cell(CTBProductDlg::kColCode, 3), QStringLiteral("H1"));
    // A click outside the local cells goes to the row's first cell.
    EXPECT_EQ(active(), QPoint(0, 1));
    EXPECT_EQ(dlg->HighlightedRow(), 1);
    EXPECT_EQ(cell(CTBProductDlg::kColPick, 1), QStringLiteral("…"));
    // The pick button lists every product.
    ASSERT_TRUE(ClickGridCell(dlg->Grid(), CTBProductDlg::kColPick, 2));
    ASSERT_TRUE(list->isVisible());
    // At least the two products that SetUp made, "T恤 红" and "帽子".
    EXPECT_GE(list->RowCount(), 2);
    EXPECT_EQ(active(), QPoint(CTBProductDlg::kColName, 2));
    // A click on another cell of the row closes the list without choosing.
    ASSERT_TRUE(ClickGridCell(dlg->Grid(), CTBProductDlg::kColKind, 2));
    EXPECT_FALSE(list->isVisible());
}

TEST_F(ProductDialog, EnterAndTheArrowsMoveThroughTheRows)
{
    showAndRead();
    // A known code takes its product and goes on to the next row.
    type(CTBProductDlg::kColCode, 3, QStringLiteral("H1"));
    press(Qt::Key_Return);
    EXPECT_EQ(cell(CTBProductDlg::kColName, 3), QStringLiteral("帽子"));
    // The value cell joins code and name: "H1" and "帽子".
    EXPECT_EQ(cell(CTBProductDlg::kColValue, 3), QStringLiteral("H1帽子"));
    // Row 4 lies below the three rows read. The grid starts with more rows than that, so Return
    // can go on past the data.
    EXPECT_EQ(active(), QPoint(CTBProductDlg::kColCode, 4));
    EXPECT_EQ(dlg->HighlightedRow(), 4);
    // An unknown code on a linked row drops its product: on to its name.
    type(CTBProductDlg::kColCode, 1, QStringLiteral("ZZ"));
    press(Qt::Key_Return);
    EXPECT_EQ(cell(CTBProductDlg::kColName, 1), QString());
    EXPECT_EQ(cell(CTBProductDlg::kColState, 1), QString());
    EXPECT_EQ(cell(CTBProductDlg::kColProductId, 1), QString());
    // Return does not go on to the next row here: the row has no product now, so the cursor stays
    // in it and asks for the name.
    EXPECT_EQ(active(), QPoint(CTBProductDlg::kColName, 1));
    // A known name takes its code.
    type(CTBProductDlg::kColName, 1, QStringLiteral("T恤 红"));
    // Typing the name may have opened the pick list. It is closed first so that Return acts on the
    // cell and not on a list entry.
    if (dlg->PickList())
        dlg->PickList()->HidePopup();
    press(Qt::Key_Return);
    EXPECT_EQ(cell(CTBProductDlg::kColCode, 1), QStringLiteral("X100-1"));
    EXPECT_EQ(active(), QPoint(CTBProductDlg::kColCode, 2));
    // Up and down move the active row; down from the last goes to the first.
    press(Qt::Key_Up);
    EXPECT_EQ(active(), QPoint(CTBProductDlg::kColCode, 1));
    EXPECT_EQ(dlg->HighlightedRow(), 1);
    // The last row is that of the grid, not the last one read, and it is from there that Down
    // wraps round to row 1.
    SSSetActiveCell(dlg->Grid(), CTBProductDlg::kColCode, SSGetMaxRows(dlg->Grid()));
    press(Qt::Key_Down);
    EXPECT_EQ(active(), QPoint(CTBProductDlg::kColCode, 1));
    // Escape is sent to the grid and must not close the dialog, which would lose the links not yet
    // saved.
    press(Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(ProductDialog, ASaveSignsInAgainWhenTheSessionExpired)
{
    // The login answers with another account than the acc1 used for reading, so the check at the
    // end can tell that the new sign-in took effect.
    answerLogin("acc2");
    struct Case {
        bool signIn;
        int phase;
    };
    // The case without a sign-in has to come first. It saves nothing, so the second case still
    // finds one link and no stored time, and its dialog starts at phase 0 like the first.
    for (const Case c : {Case{false, 3}, Case{true, 6}}) {
        SCOPED_TRACE(c.signIn);
        main->m_strStoreAccount = QStringLiteral("acc1");
        dlg = std::make_unique<CTBProductDlg>(*main, *hub);
        dlg->SetPause([](int) { return true; });
        read();
        dlg->OnCopy();
        // Cleared only after the read and the copy, so the login is found to be gone at the save
        // and not earlier.
        main->m_strStoreAccount.clear();
        boxes.shown.clear();
        int logins = 0;
        // The hook is called in place of running a dialog. It checks that the one opened is the
        // login, and leaving it without signing in plays the user who gives up.
        runDialog = [&](QDialog& dialog) {
            auto* login = qobject_cast<CTBLoginDlg*>(&dialog);
            ASSERT_NE(login, nullptr);
            // The timer is stopped so that it does not act during the test. The key is made by a
            // direct call below, before the login button is used.
            login->KeyTimer().stop();
            ++logins;
            if (c.signIn) {
                login->GenerateKey();
                login->OnButtonLogin();
                login->OnButtonLogin();
            }
        };
        QSignalSpy saved(dlg.get(), &CTBProductDlg::SaveFinished);
        dlg->StartButton()->click();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, QStringLiteral("很抱歉，由于您很长时间没有操作，淘宝网要求您重新登录!"));
        EXPECT_EQ(logins, 1);
        // Waited for only after a sign-in. Without one no save starts, the signal never comes and
        // the dialog is back at phase 3, from which the user can try again.
        if (c.signIn) {
            ASSERT_TRUE(saved.wait(20000));
        }
        EXPECT_EQ(dlg->Phase(), c.phase);
        // The copied links are still there, saved or not.
        EXPECT_EQ(cell(CTBProductDlg::kColName, 3), QStringLiteral("围巾 1003"));
        EXPECT_EQ(cell(CTBProductDlg::kColState, 3), c.signIn ? QStringLiteral("已关联") : QStringLiteral("未关联"));
        // The 1 is the link from SetUp alone; with the save, rows 2 and 3 bring it to 3.
        EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbprodjhb")), c.signIn ? 3 : 1);
        // The hook refers to variables of this round of the loop, so it is taken out before they
        // go away.
        runDialog = {};
    }
    EXPECT_EQ(hub->Account(), QStringLiteral("acc2"));
}

}  // namespace
