// The ordinary mode's sale and purchase functions: their tiles are live and
// open one container tab each, whose list and entry page work together.
#include "MainWndFixture.h"

#include <CBillContainerDlg.h>
#include <CBillDlg.h>
#include <CBillListDlg.h>
#include <CMarluneSkinTab.h>
#include <CSkinBtn.h>
#include <CSpreadGrid.h>
#include <CSysBLL.h>
#include <GridHelpers.h>
#include <ShopFixture.h>

#include <QApplication>

using MainWndBillPages = MainWndFixture;

// Takes the sale function from its tile to a bill open for editing, and then opens the purchase
// function beside it. A product, a customer and one sale are stored first, so the list has exactly
// one bill to show. The container then goes from its entry page to the list, back with that bill,
// and once more with an empty one. Each step starts from the page the one before it left, so their
// order matters.
TEST_F(MainWndBillPages, TheSaleTileOpensOneContainerThatEditsAListedBill)
{
    MakeWindow();
    ASSERT_TRUE(Start());
    ShopFixture shop(dlg->m_db);
    ASSERT_GT(shop.AddProduct(QStringLiteral("可乐"), QStringLiteral("C1"), 5, 2), 0);
    ASSERT_GT(shop.AddCustomer(QStringLiteral("老王")), 0);
    ShopFixture::Bill bill;
    bill.partner = QStringLiteral("老王");
    bill.date = CSysBLL::GetTimeNowShort();
    bill.lines = {{QStringLiteral("可乐"), 2, 3}};
    const int saleId = shop.Sale(bill);
    ASSERT_GT(saleId, 0) << shop.lastError().toStdString();

    for (const char* name : {"销售单", "进货单"}) {
        // Stays null when no group holds the function, which the assertion after the loops reports
        // with its name.
        const CAppInfo* tile = nullptr;
        for (int group : {1, 2, 4})
            for (const auto& t : dlg->AppGroup(group))
                if (t->FuncName == QString::fromUtf8(name))
                    tile = t.get();
        ASSERT_NE(tile, nullptr) << name;
        EXPECT_TRUE(dlg->IsFunctionAvailable(*tile)) << name;
    }

    dlg->OpenFunction(4, QStringLiteral("销售单"), 0);
    // The second request must come back to the tab of the first, so the title is expected once.
    dlg->OpenFunction(4, QStringLiteral("销售单"), 0);
    EXPECT_EQ(dlg->TabPages()->VisibleTitles(), (QStringList{QStringLiteral(" 首 页 "), QStringLiteral("销售单")}));
    auto* box = qobject_cast<CBillContainerDlg*>(dlg->FindPage(QStringLiteral("销售单")));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Mode(), QStringLiteral("销售"));
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->CurrentPage(), box->Entry());
    EXPECT_TRUE(box->Entry()->isVisible());

    box->Entry()->findChild<CSkinBtn*>(QStringLiteral("ctl_1530"))->click();
    ASSERT_EQ(box->CurrentPage(), box->List());
    ASSERT_EQ(box->List()->ListedRows(), 1);
    // Data rows count from 1 here, so this is the single listed bill.
    box->List()->OnGridDblClk(CBillListDlg::kColPartner, 1);
    EXPECT_EQ(box->CurrentPage(), box->Entry());
    EXPECT_EQ(box->Entry()->BillID(), QString::number(saleId));
    EXPECT_EQ(GetGridCellText(box->Entry()->Grid(), CBillDlg::kColName, 1), QStringLiteral("可乐"));

    box->ShowContent(1, -1);
    box->List()->findChild<CSkinBtn*>(QStringLiteral("ctl_2117"))->click();
    EXPECT_EQ(box->CurrentPage(), box->Entry());
    // The entry page is the same object that just showed the stored sale, so both the id and the
    // first line must be gone before a new bill is entered.
    EXPECT_TRUE(box->Entry()->BillID().isEmpty());
    EXPECT_TRUE(GetGridCellText(box->Entry()->Grid(), CBillDlg::kColName, 1).isEmpty());

    // The purchase function is a container of its own.
    dlg->OpenFunction(4, QStringLiteral("进货单"), 0);
    auto* purchases = qobject_cast<CBillContainerDlg*>(dlg->FindPage(QStringLiteral("进货单")));
    ASSERT_NE(purchases, nullptr);
    EXPECT_EQ(purchases->Mode(), QStringLiteral("进货"));
    // The sale container still exists, but its page gives way to the newly opened tab.
    EXPECT_FALSE(box->isVisible());
}
