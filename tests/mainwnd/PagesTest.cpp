// The page factory: one tab and one recorded use per function, functions
// without a page, the trade mode's rows, closing tabs and the price search.
#include "MainWndFixture.h"

#include <CBalloonTip.h>
#include <CMarluneSkinTab.h>
#include <CPriceSearchDlg.h>

#include <QLineEdit>
#include <QTest>

using MainWndPages = MainWndFixture;

// Checks the factory's lookup alone first, then drives a main window from the fixture to see
// lookups become tabs, pages and recorded uses. The window tests open functions by display name
// while makers are registered by function id, so a page appears only when the name leads to an id
// that has a maker. Tests with fake pages call MakeWindow(), register their makers and then call
// Start(); tests of the program's own pages call Start() straight away. Closing relies on deferred
// deletion, which a test must flush itself.
TEST(PageFactory, RowsFollowTheTradeModeAndTheReach)
{
    const CPageFactory factory;
    struct Case {
        const char* name;
        bool clothing;
        CPageFactory::Reach reach;
        const char* funcId;  // nullptr: no row
    };
    // One name can lead to different rows: 销售单 gives 103 in the ordinary trade and 112 in
    // clothing. Reach matters as well: 打印模板设置 gives 405 as a centre entry but no row as a
    // built-in.
    const Case cases[] = {
        {"销售单", false, CPageFactory::Reach::BuiltIn, "103"},
        {"销售单", true, CPageFactory::Reach::BuiltIn, "112"},
        {"进货单", true, CPageFactory::Reach::BuiltIn, "113"},
        {"货品库存", false, CPageFactory::Reach::BuiltIn, "106"},
        {"货品库存", true, CPageFactory::Reach::BuiltIn, "116"},
        {"库存流水", true, CPageFactory::Reach::BuiltIn, "102"},
        {"应用中心", false, CPageFactory::Reach::BuiltIn, "308"},
        {"打印模板设置", false, CPageFactory::Reach::CentreEntry, "405"},
        {"打印模板设置", false, CPageFactory::Reach::BuiltIn, nullptr},
        {"报价", false, CPageFactory::Reach::Header, "109"},
        {"计算器", false, CPageFactory::Reach::BuiltIn, nullptr},
    };
    for (const Case& c : cases) {
        const CPageFactory::Entry* e = factory.Find(QString::fromUtf8(c.name), c.clothing, c.reach);
        // Cases without a row stop here, as the checks below read through e.
        if (!c.funcId) {
            EXPECT_EQ(e, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->funcId, QLatin1String(c.funcId)) << c.name;
        // A row is not enough to open a function: nothing is registered in this factory, so
        // CanOpen stays false even where Find has just succeeded.
        EXPECT_FALSE(factory.CanOpen(QString::fromUtf8(c.name), c.clothing, c.reach)) << c.name;
    }
    CPageFactory registered;
    EXPECT_TRUE(registered.Register(QStringLiteral("103"), [](CQVMainServices&) { return new QWidget; }));
    // Register reports whether it took the id; 999 is refused, while 103, a row's id, is accepted.
    EXPECT_FALSE(registered.Register(QStringLiteral("999"), [](CQVMainServices&) { return new QWidget; }));
    EXPECT_TRUE(registered.CanOpen(QStringLiteral("销售单"), false));
    // The maker for 103 does not serve the clothing mode, where the same name leads to 112 and
    // finds no maker.
    EXPECT_FALSE(registered.CanOpen(QStringLiteral("销售单"), true));
}

TEST_F(MainWndPages, OpeningAFunctionTwiceGivesOneTabAndOneRecordedUse)
{
    MakeWindow();
    int made = 0;
    dlg->PageFactory().Register(QStringLiteral("102"), FakePage(QStringLiteral("102"), &made));
    ASSERT_TRUE(Start());
    dlg->OpenFunction(4, QStringLiteral("库存流水"), 0);
    // The last argument differs from the first call on purpose: both must end at the same page,
    // with one run of the maker and one use.
    dlg->OpenFunction(4, QStringLiteral("库存流水"), 1);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(Uses(QStringLiteral("102")), 1);
    EXPECT_EQ(dlg->TabPages()->VisibleTitles(), (QStringList{QStringLiteral(" 首 页 "), QStringLiteral("库存流水")}));
    QWidget* page = dlg->FindPage(QStringLiteral("库存流水"));
    ASSERT_NE(page, nullptr);
    // The page is a child of the main window, not of the tab control, and takes its place from the
    // window's layout. The side panel belongs to the home tab and gives way to it.
    EXPECT_EQ(page->parentWidget(), dlg.get());
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(dlg->SidePanel()->isVisible());
    EXPECT_EQ(page->geometry(), dlg->CurrentLayout().page);

    // Back home and again to the page: still one tab, no new record.
    dlg->TabPages()->SetCurSel(0);
    // Leaving the tab only hides the page; the same widget is shown again below.
    EXPECT_TRUE(dlg->SidePanel()->isVisible());
    EXPECT_FALSE(page->isVisible());
    dlg->OpenFunction(4, QStringLiteral("库存流水"), 0);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(Uses(QStringLiteral("102")), 1);
}

TEST_F(MainWndPages, AFunctionWithoutItsPageOpensNothingAndIsGreyed)
{
    MakeWindow();
    // As a function whose page library is not there yet.
    dlg->PageFactory().Register(QStringLiteral("107"), {});
    ASSERT_TRUE(Start());
    dlg->OpenFunction(4, QStringLiteral("客户与欠款"), 0);
    // The one tab left is the home page; a function that opens nothing must not count as used
    // either.
    EXPECT_EQ(dlg->TabPages()->VisibleCount(), 1);
    EXPECT_EQ(Uses(QStringLiteral("107")), 0);
    const CAppInfo* partners = nullptr;
    for (const auto& tile : dlg->AppGroup(1))
        if (tile->FuncName == QStringLiteral("客户与欠款"))
            partners = tile.get();
    ASSERT_NE(partners, nullptr);
    // Availability follows the factory at the time of asking: the same tile turns live below once
    // a maker is registered, with no restart.
    EXPECT_FALSE(dlg->IsFunctionAvailable(*partners));
    dlg->PageFactory().Register(QStringLiteral("107"), FakePage(QStringLiteral("107")));
    EXPECT_TRUE(dlg->IsFunctionAvailable(*partners));
}

TEST_F(MainWndPages, ClosingATabRemovesItsPageButNeverTheHomePage)
{
    MakeWindow();
    dlg->PageFactory().Register(QStringLiteral("107"), FakePage(QStringLiteral("107")));
    dlg->PageFactory().Register(QStringLiteral("108"), FakePage(QStringLiteral("108")));
    ASSERT_TRUE(Start());
    dlg->OpenFunction(4, QStringLiteral("客户与欠款"), 0);
    dlg->OpenFunction(4, QStringLiteral("供应商与欠款"), 0);
    // A QPointer becomes null when its widget is deleted, so the check below can look at it after
    // the page is gone.
    QPointer<QWidget> page = dlg->FindPage(QStringLiteral("供应商与欠款"));
    dlg->ClosePage(QStringLiteral("供应商与欠款"));
    dlg->ClosePage(QStringLiteral(" 首 页 "));
    // The page goes by a deferred delete, and no event loop runs here to carry it out, so the
    // queue is flushed by hand before the null check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
    EXPECT_EQ(dlg->TabPages()->VisibleTitles(), (QStringList{QStringLiteral(" 首 页 "), QStringLiteral("客户与欠款")}));
    // The closed page was the active one; the remaining page must come to the front.
    EXPECT_TRUE(dlg->FindPage(QStringLiteral("客户与欠款"))->isVisible());
}

// A price page as the products' library will offer it.
class FakePricePage : public QWidget {
    Q_OBJECT
public slots:
    // The window holds this page as a plain QWidget and can't know a class defined here, so the
    // text arrives through the slot by its name. Keep Q_OBJECT, the name and the signature.
    void SearchPrice(const QString& text) { searches << text; }

public:
    QStringList searches;
};

TEST_F(MainWndPages, PriceSearchMakesItsPageOnceAndHandsTheSafeText)
{
    MakeWindow();
    int made = 0;
    FakePricePage* price = nullptr;
    dlg->PageFactory().Register(QStringLiteral("109"), [&](CQVMainServices&) -> QWidget* {
        ++made;
        // Keeps the typed pointer for the checks while handing the page over as a QWidget.
        return price = new FakePricePage;
    });
    ASSERT_TRUE(Start());
    auto* box = dlg->findChild<QLineEdit*>(QStringLiteral("editPriceSearch"));
    ASSERT_NE(box, nullptr);
    box->setText(QStringLiteral("O'Neil"));
    // The first search is a direct call, the second comes from Return in the box; both must take
    // the same path.
    dlg->OnPriceSearch();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(made, 1);
    ASSERT_NE(price, nullptr);
    // The apostrophe is replaced before the page sees the text: O'Neil arrives as O*Neil, once for
    // each search.
    EXPECT_EQ(price->searches, (QStringList{QStringLiteral("O*Neil"), QStringLiteral("O*Neil")}));
    EXPECT_EQ(Uses(QStringLiteral("109")), 1);
    EXPECT_TRUE(dlg->TabPages()->HasTab(QStringLiteral("报价")));
}

TEST_F(MainWndPages, PriceSearchWithoutItsPageSaysSoAtTheBox)
{
    MakeWindow();
    dlg->PageFactory().Register(QStringLiteral("109"), {});
    ASSERT_TRUE(Start());
    dlg->OnPriceSearch();
    EXPECT_TRUE(dlg->Tooltip()->IsShown());
    EXPECT_EQ(dlg->TabPages()->VisibleCount(), 1);
}

TEST_F(MainWndPages, TheHeadersPriceSearchOpensThePriceTab)
{
    ASSERT_TRUE(Start());
    auto* box = dlg->findChild<QLineEdit*>(QStringLiteral("editPriceSearch"));
    ASSERT_NE(box, nullptr);
    box->setText(QStringLiteral("可乐"));
    dlg->OnPriceSearch();
    EXPECT_FALSE(dlg->Tooltip()->IsShown());
    ASSERT_TRUE(dlg->TabPages()->HasTab(QStringLiteral("报价")));
    EXPECT_NE(qobject_cast<CPriceSearchDlg*>(dlg->FindPage(QStringLiteral("报价"))), nullptr);
}

#include "PagesTest.moc"

TEST_F(MainWndPages, StockAndBillsOpenTheClothingPagesInTheClothingMode)
{
    const struct {
        const char* name;
        bool clothing;
        const char* funcId;
        const char* page;
    } cases[] = {{"货品库存", true, "116", "CClothProdStockDlg"},
                 {"货品库存", false, "106", "CProdStockDlg"},
                 {"销售单", true, "112", "CClthBillContainerDlg"},
                 {"销售单", false, "103", "CBillContainerDlg"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(Start());
        // The trade mode is set after Start() and before opening, so the lookup sees it.
        dlg->m_strIndustry = c.clothing ? QStringLiteral("服装鞋帽") : QString();
        dlg->m_bIndustryFeature = c.clothing ? 1 : 0;
        dlg->OpenFunction(4, QString::fromUtf8(c.name), 0);
        QWidget* page = dlg->FindPage(QString::fromUtf8(c.name));
        ASSERT_NE(page, nullptr) << c.funcId;
        EXPECT_STREQ(page->metaObject()->className(), c.page);
        // The four ids differ, so each count stays 1 whatever the earlier passes recorded.
        EXPECT_EQ(Uses(QLatin1String(c.funcId)), 1);
        // Drops the window so that the next pass starts with a fresh one.
        dlg.reset();
    }
}

