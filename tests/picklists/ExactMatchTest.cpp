// A name typed out in full is the first row of a pick list and the one
// highlighted, though longer names holding it sort before it.
#include "CAccItemListDlg.h"
#include "CCompanyPickerDlg.h"
#include "CProductMultiSelDlg.h"
#include "CProjectPickerDlg.h"
#include "PickListFixture.h"

#include "CSkinEdit.h"
#include "ShopFixture.h"

#include <functional>

namespace {

// Adds names that are contained in longer ones sorting ahead of them, so plain sort order would
// put the wrong row on top.
class ExactMatchTest : public PickListFixture {
protected:
    void SetUp() override
    {
        PickListFixture::SetUp();
        if (HasFatalFailure())
            return;
        // 王 (W) after 老王五金 (LWWJ), 茶 (C) after 白茶 (BC) by search
        // code; 工资 after 员工工资 by name.
        ShopFixture shop(main->m_db);
        // A result above 0 is required here, because a row that failed to go in would make the
        // later checks meaningless.
        ASSERT_GT(shop.AddCustomer(QStringLiteral("王")), 0);
        ASSERT_GT(shop.AddProduct(QStringLiteral("白茶"), QStringLiteral("P7")), 0);
        ASSERT_GT(shop.AddProduct(QStringLiteral("茶"), QStringLiteral("P8")), 0);
        // The search code is left empty, so these two items can be found by name only.
        for (const char* item : {"员工工资", "工资"})
            main->m_db.execDML(QStringLiteral("INSERT INTO Project(ProjectName,ProjectType,AccountType,SearchCode) "
                                              "VALUES(?,1,'支出','')"),
                               {QString::fromUtf8(item)});
        // One case fills the product list through bare, so it needs its databases open and must
        // find the products added above.
        bare.OpenDatabases();
    }

    // A main window whose quick-search cache is empty: the library's list.
    HeadlessMainServices bare;
};

// Puts the same question to four kinds of list. A case shows its list through a function and
// returns it as the common base, so that one loop can check them all.
TEST_F(ExactMatchTest, ANameTypedOutComesFirstAndIsHighlighted)
{
    auto* partners = new CCompanyPickerDlg(page.get());
    auto* products = new CProductMultiSelDlg(page.get());
    auto* items = new CAccItemListDlg(page.get(), main.get(), true);
    auto* colours = new CProjectPickerDlg(page.get());
    // nameCol is the column to read: 0 for products and 1 for the others. first is the row where
    // the exact name belongs, 0 normally and 1 below an all row. The colour case passes 粉红色 ahead
    // of 红色, so the list itself has to bring the exact name forward.
    const struct {
        const char* what;
        const char* typed;
        std::function<CPickListBase*(const QString&)> show;
        int nameCol;
        int first;  // after an "all" row
    } cases[] = {
        {"partners", "王",
         [&](const QString& t) {
             partners->Fill(t, CCompanyPickerDlg::kAllCompanies, edit, main.get(), false, false);
             return partners;
         },
         1, 0},
        {"partners after the all row", "王",
         [&](const QString& t) {
             partners->Fill(t, CCompanyPickerDlg::kCustomers, edit, main.get(), true, false);
             return partners;
         },
         1, 1},
        {"products from the library", "茶",
         [&](const QString& t) {
             products->ShowBelow(t, edit, &bare, QString(), false);
             return products;
         },
         0, 0},
        {"products from the quick search, after the all row", "茶",
         [&](const QString& t) {
             products->ShowBelow(t, edit, main.get(), QString(), true);
             return products;
         },
         0, 1},
        {"items", "工资",
         [&](const QString& t) {
             items->ShowBelow(edit, t, QString(), 0, false, false);
             return items;
         },
         1, 0},
        {"items listed by identifier (a product form's colours)", "红色",
         [&](const QString& t) {
             colours->ShowAt(edit, {{1, QStringLiteral("粉红色"), {}}, {2, QStringLiteral("红色"), {}}}, true, true, t);
             return colours;
         },
         1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString typed = QString::fromUtf8(c.typed);
        CPickListBase* list = c.show(typed);
        const QStringList names = Column(list, c.nameCol);
        // Asks for at least one row after the exact name, such as three rows when first is 1. With
        // no longer name in the list, coming first would prove nothing.
        ASSERT_GT(names.size(), c.first + 1);
        EXPECT_EQ(names.at(c.first), typed);
        // The name is moved to the front, not copied there, so it must not turn up again further
        // down.
        EXPECT_EQ(names.count(typed), 1);
        EXPECT_EQ(list->CurrentRow(), c.first);
        // The lists share one edit, so this one is closed before the next case opens its own.
        list->HidePopup();
    }
}

}  // namespace
