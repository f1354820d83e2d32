// The program's own page of "货品库存" in the ordinary trade: its tile is
// live and opens the products and stock page in a tab.
#include "MainWndFixture.h"

#include <CMarluneSkinTab.h>
#include <CProdStockDlg.h>

using MainWndProductsPage = MainWndFixture;

TEST_F(MainWndProductsPage, TheProductsTileOpensTheProductsAndStockPage)
{
    MakeWindow();
    ASSERT_TRUE(Start());
    const CAppInfo* tile = nullptr;
    for (int group : {1, 2, 4})
        for (const auto& t : dlg->AppGroup(group))
            if (t->FuncName == QStringLiteral("货品库存"))
                tile = t.get();
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(dlg->IsFunctionAvailable(*tile));
    dlg->OpenFunction(4, QStringLiteral("货品库存"), 0);
    auto* page = qobject_cast<CProdStockDlg*>(dlg->FindPage(QStringLiteral("货品库存")));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->CurrentType(), QStringLiteral("全部类别"));
    EXPECT_GE(page->PageRows(), 5);
}
