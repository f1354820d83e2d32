// The customers and suppliers tiles open the partner page on its side.
#include "MainWndFixture.h"

#include <CCustomerDlg.h>
#include <PartnerPageSide.h>

using MainWndPartnerPages = MainWndFixture;

// Opens both functions in one running window and checks that each name gets its own page, with
// type 1 for customers and 2 for suppliers.
TEST_F(MainWndPartnerPages, TheCustomersAndSuppliersFunctionsOpenThePartnerPageOfTheirKind)
{
    ASSERT_TRUE(Start());
    struct Case {
        const char* name;
        int companyType;
    };
    const Case cases[] = {{"客户与欠款", 1}, {"供应商与欠款", 2}};
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        dlg->OpenFunction(4, name, 0);
        // Both names give the same class, so only Side() tells the two pages apart.
        auto* page = qobject_cast<CCustomerDlg*>(dlg->FindPage(name));
        ASSERT_NE(page, nullptr) << c.name;
        EXPECT_EQ(page->Side().companyType, c.companyType);
        EXPECT_EQ(page->Side().title, name);
        EXPECT_TRUE(page->isVisible());
    }
}
