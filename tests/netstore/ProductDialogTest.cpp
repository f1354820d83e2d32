// The product dialog's read: rows shown with their linked or matching
// local product, the cancel question and the refused close while reading.
#include "CTBProdReadJob.h"
#include "CTBProductDlg.h"
#include "NetStoreFixture.h"

#include <CBalloonTip.h>
#include <CSkinBtn.h>
#include <CNetDataBLL.h>
#include <GridHelpers.h>
#include <SpreadApi.h>

#include <QSignalSpy>
#include <QThread>

#include <atomic>

#include <gtest/gtest.h>

namespace {

const std::string kThreeItems =
    R"({"item_get_response":{"totalResult":"3","items":[)"
    R"({"num_iid":1001,"title":"T恤","outer_id":"X100","skus":[{"sku_id":"s1","outer_id":"X100R","properties":"颜色:红"}]},)"
    R"({"num_iid":1002,"title":"帽子","outer_id":"H1","skus":[]},)"
    R"({"num_iid":1003,"title":"围巾","outer_id":"Z9","skus":[]}]}})";

class ProductDialog : public NetStoreFixture {
protected:
    void SetUp() override
    {
        NetStoreFixture::SetUp();
        main->m_strStoreAccount = QStringLiteral("acc1");
        ASSERT_TRUE(hub->CheckTBLogin());
        CNetDataBLL net;
        QString err;
        ASSERT_EQ(net.UpdateTBProdJHB(db, QStringLiteral("1001"), QStringLiteral("s1"), QString(),
                                      QStringLiteral("X100-1"), QStringLiteral("T恤 红"), err),
                  0)
            << err.toStdString();
        (void)net.AddNetProd(db, QStringLiteral("H1"), QStringLiteral("帽子"));
        reply("/ec/taobao/items/onsale/get", kThreeItems);
        reply("/ec/taobao/items/inventory/get", R"({"item_get_response":{"totalResult":"0","items":[]}})");
        dlg = std::make_unique<CTBProductDlg>(*main, *hub);
        dlg->SetPause([](int) { return true; });
    }
    void TearDown() override
    {
        dlg.reset();
        NetStoreFixture::TearDown();
    }
    [[nodiscard]] QString cell(int col, int row) const { return GetGridCellText(dlg->Grid(), col, row); }
    std::unique_ptr<CTBProductDlg> dlg;
};

TEST_F(ProductDialog, ReadRowsShowTheirLocalProducts)
{
    EXPECT_EQ(dlg->Phase(), 0);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("钧衡簿-商品信息同步"));
    QSignalSpy finished(dlg.get(), &CTBProductDlg::ReadFinished);
    dlg->StartRead();
    EXPECT_EQ(dlg->Phase(), 2);
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(dlg->Phase(), 3);
    EXPECT_EQ(dlg->StatusText(), QStringLiteral("完成读取！其中销售中的3条，仓库中0条。"));
    ASSERT_EQ(dlg->Rows(), 3);
    EXPECT_EQ(cell(CTBProductDlg::kColTitle, 1), QStringLiteral("T恤 颜色:红 1001"));
    EXPECT_EQ(cell(CTBProductDlg::kColState, 1), QStringLiteral("已关联"));
    EXPECT_EQ(cell(CTBProductDlg::kColName, 1), QStringLiteral("T恤 红"));
    EXPECT_EQ(cell(CTBProductDlg::kColCode, 2), QStringLiteral("H1"));
    EXPECT_EQ(cell(CTBProductDlg::kColState, 2), QStringLiteral("未关联"));
    EXPECT_EQ(cell(CTBProductDlg::kColState, 3), QString());
    EXPECT_EQ(cell(CTBProductDlg::kColKind, 3), QStringLiteral("销售中"));
    EXPECT_EQ(dlg->Unmatched(), 1);
    EXPECT_EQ(SSGetText(dlg->Grid(), CTBProductDlg::kColNumIid, SpreadArg::kHeader), QStringLiteral("淘宝网"));
    EXPECT_EQ(SSGetText(dlg->Grid(), CTBProductDlg::kColName, SpreadArg::kHeader + 1), QStringLiteral("品名规格"));
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM net_tbprod")), 3);
}

TEST_F(ProductDialog, CopyThenSaveLinksEveryRow)
{
    QSignalSpy read(dlg.get(), &CTBProductDlg::ReadFinished);
    dlg->StartRead();
    ASSERT_TRUE(read.wait(20000));
    EXPECT_EQ(dlg->StartButton()->text(), QStringLiteral("同步至钧衡簿"));
    dlg->OnCopy();
    EXPECT_EQ(cell(CTBProductDlg::kColCode, 3), QStringLiteral("Z9"));
    EXPECT_EQ(cell(CTBProductDlg::kColName, 3), QStringLiteral("围巾 1003"));
    EXPECT_EQ(cell(CTBProductDlg::kColName, 1), QStringLiteral("T恤 红"));
    QSignalSpy saved(dlg.get(), &CTBProductDlg::SaveFinished);
    dlg->StartButton()->click();
    EXPECT_EQ(dlg->Phase(), 5);
    ASSERT_TRUE(saved.wait(20000));
    EXPECT_EQ(dlg->Phase(), 6);
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(cell(CTBProductDlg::kColState, row), QStringLiteral("已关联")) << row;
    EXPECT_EQ(dlg->StatusText(),
              QStringLiteral("同步成功！本次您共同步了3条淘宝商品信息到钧衡簿中,其中销售中的3条，仓库中的0条。"));
    EXPECT_EQ(db.execScalar(QStringLiteral("SELECT COUNT(*) FROM Products WHERE ProductCode='Z9'")), 1);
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
    emit dlg->Grid()->LeaveCell(CTBProductDlg::kColCode, 3, CTBProductDlg::kColCode, 1, nullptr);
    EXPECT_EQ(cell(CTBProductDlg::kColName, 3), QStringLiteral("帽子"));
    EXPECT_EQ(cell(CTBProductDlg::kColState, 3), QStringLiteral("未关联"));
    EXPECT_EQ(cell(CTBProductDlg::kColProductId, 3), cell(CTBProductDlg::kColProductId, 2));
    COLORREF back = 0;
    COLORREF fore = 0;
    SSGetColor(dlg->Grid(), CTBProductDlg::kColTitle, 1, &back, &fore);
    EXPECT_EQ(back, CTBProductDlg::kActiveRowBack);
    SSGetColor(dlg->Grid(), CTBProductDlg::kColTitle, 3, &back, &fore);
    EXPECT_EQ(back, CTBProductDlg::kRowBack);
}

TEST_F(ProductDialog, ClosingIsRefusedWhileReadingAndCancelAsksFirst)
{
    std::atomic<bool> release{false};
    dlg->SetPause([&release](int) {
        for (int i = 0; i < 20000 && !release.load(); ++i)
            QThread::msleep(1);
        return true;
    });
    std::string many = kThreeItems;
    many.replace(many.find("\"3\""), 3, "\"30\"");
    reply("/ec/taobao/items/onsale/get", many);
    dlg->show();
    QSignalSpy finished(dlg.get(), &CTBProductDlg::ReadFinished);
    dlg->StartRead();
    ASSERT_TRUE(dlg->IsBusy());
    dlg->reject();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->Balloon().Text(), QStringLiteral("正在处理商品信息，请稍后关闭"));
    EXPECT_EQ(dlg->Balloon().AutoPopDelay(), 4000);
    boxes.answer = MsgBox::ResultCancel;
    dlg->OnCancelRead();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("正在读取淘宝网店中的数据，您确认取消读取操作?"));
    EXPECT_TRUE(dlg->IsBusy());
    boxes.answer = MsgBox::ResultOk;
    dlg->OnCancelRead();
    release = true;
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_TRUE(dlg->StatusText().startsWith(QStringLiteral("部分信息已读取！")));
    EXPECT_FALSE(main->IsBusy());
    dlg->OnClose();
    EXPECT_FALSE(dlg->isVisible());
}

}  // namespace
