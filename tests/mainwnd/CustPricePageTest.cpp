// The special prices of big customers: the function "大客户批发价" is live
// and opens its page in a tab, on its list.
#include "MainWndFixture.h"

#include <CCustPriceDlg.h>
#include <CCustPriceListDlg.h>

using MainWndCustPricePage = MainWndFixture;

TEST_F(MainWndCustPricePage, TheTileOpensThePageOnItsList)
{
    MakeWindow();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(dlg->PageFactory().CanOpen(QStringLiteral("大客户批发价"), false));
    dlg->OpenFunction(4, QStringLiteral("大客户批发价"), 0);
    auto* page = qobject_cast<CCustPriceDlg*>(dlg->FindPage(QStringLiteral("大客户批发价")));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(page->PriceList()->isVisible());
}
