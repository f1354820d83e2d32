/*
 * Checks how the bill container switches between its entry page and its list page, what the entry
 * page then holds and where the two pages lie. Open builds and shows a container on the fixture's
 * main window, and the tests drive it through ShowContent, button clicks or events sent to it.
 * ShowContent takes a kind, 1 for the list and 2 for the entry page, and a bill id, with -1 for
 * none. Results are read back through the current page, the entry page's bill id and the list's
 * fill counter.
 */
#include "BillListFixture.h"
#include "CBillContainerDlg.h"
#include "CBillDlg.h"
#include "CBillListDlg.h"

#include <CBalloonTip.h>
#include <CMarluneSkinTab.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSpreadGrid.h>
#include <GridHelpers.h>
#include <SpreadApi.h>

#include <QApplication>
#include <QTest>
#include <memory>

namespace {

class BillContainerTest : public BillListFixture {
protected:
    void TearDown() override
    {
        // The container was built on the main window, so it goes before the base fixture is torn
        // down.
        box.reset();
        BillListFixture::TearDown();
    }
    CBillContainerDlg& Open(const QString& mode = QStringLiteral("销售"))
    {
        // On a second call the new container is built before the assignment destroys the old one,
        // so pages fetched earlier must not be used after it.
        box = std::make_unique<CBillContainerDlg>(*main, mode);
        box->resize(1000, 640);
        box->show();
        QApplication::processEvents();
        return *box;
    }
    [[nodiscard]] QWidget* Current() const { return box->CurrentPage(); }
    [[nodiscard]] QWidget* EntryPage() const { return box->Entry(); }
    [[nodiscard]] QWidget* ListPage() const { return box->List(); }

    std::unique_ptr<CBillContainerDlg> box;
};

TEST_F(BillContainerTest, BothPagesTakeTheModeAndTheEntryPageShowsFirst)
{
    Open(QStringLiteral("进货"));
    EXPECT_EQ(box->Entry()->Mode(), QStringLiteral("进货"));
    EXPECT_EQ(box->List()->Kind(), QStringLiteral("进货"));
    EXPECT_EQ(Current(), EntryPage());
    EXPECT_TRUE(EntryPage()->isVisible());
    EXPECT_FALSE(ListPage()->isVisible());
    EXPECT_TRUE(box->Entry()->BillID().isEmpty());
}

TEST_F(BillContainerTest, TheContentTable)
{
    struct Case {
        int kind;
        int id;  // 0 stands for the sale of 老王
        bool fromList;
        const char* shows;  // "list", "entry" or "" (unchanged)
        bool loads;         // the entry page holds 老王's sale
    };
    // Kind 2 with -1 shows an empty entry page, and kinds 0 and 2 with a real id load the bill.
    // Kind 1 with an id, kind 0 with a negative id and the unknown kind 3 change nothing.
    const Case cases[] = {
        {1, -1, false, "list", false}, {2, -1, true, "entry", false}, {2, 0, true, "entry", true},
        {0, 0, true, "entry", true},   {1, 0, false, "", false},      {1, 5, false, "", false},
        {0, -1, true, "", false},      {0, -5, true, "", false},      {3, 0, true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << "," << c.id);
        Open();
        if (c.fromList)
            box->ShowContent(1, -1);
        QWidget* before = Current();
        const int id = c.id == 0 ? wangSale : c.id;
        // The result is 0 for the ignored combinations too, so it does not tell whether the page
        // changed.
        EXPECT_EQ(box->ShowContent(c.kind, id), 0);
        const QString shows = QLatin1String(c.shows);
        QWidget* expected = shows == QStringLiteral("list")    ? ListPage()
                            : shows == QStringLiteral("entry") ? EntryPage()
                                                               : before;
        EXPECT_EQ(Current(), expected);
        EXPECT_TRUE(expected->isVisible());
        EXPECT_EQ(box->Entry()->BillID(), c.loads ? QString::number(wangSale) : QString());
        EXPECT_EQ(GetGridCellText(box->Entry()->Grid(), CBillDlg::kColName, 1),
                  c.loads ? QStringLiteral("可乐") : QString());
    }
}

TEST_F(BillContainerTest, ANewBillWhileTheEntryShowsAndNoQueryWhileTheListShows)
{
    Open();
    box->ShowContent(2, wangSale);
    ASSERT_EQ(box->Entry()->BillID(), QString::number(wangSale));
    box->ShowContent(2, -1);
    EXPECT_EQ(Current(), EntryPage());
    EXPECT_TRUE(box->Entry()->BillID().isEmpty());

    // Fills counts the list's queries. Switching to the list adds one, and asking for it again
    // while it shows adds none.
    const int fills = box->List()->Fills();
    box->ShowContent(1, -1);
    EXPECT_EQ(box->List()->Fills(), fills + 1);
    box->ShowContent(1, -1);
    EXPECT_EQ(box->List()->Fills(), fills + 1);
}

TEST_F(BillContainerTest, TheVisiblePageFillsAllButTheStripAndTheOtherIsParked)
{
    Open();
    for (const QSize size : {QSize(1000, 640), QSize(820, 500)}) {
        box->resize(size);
        QApplication::processEvents();
        // The strip takes 10 pixels at the bottom: a 1000 by 640 container leaves 1000 by 630 for
        // the page. The parked page has height 0, and the entry page parks at y 630.
        EXPECT_EQ(Current()->geometry(), QRect(0, 0, size.width(), size.height() - 10));
        EXPECT_EQ(ListPage()->height(), 0);
        box->ShowContent(1, -1);
        EXPECT_EQ(ListPage()->geometry(), QRect(0, 0, size.width(), size.height() - 10));
        EXPECT_EQ(EntryPage()->height(), 0);
        EXPECT_EQ(EntryPage()->y(), size.height() - 10);
        // The next size starts by checking the list as the parked page, so the entry page must
        // show again.
        box->ShowContent(2, -1);
    }
}

TEST_F(BillContainerTest, TheListsButtonsAndTheHistoryButtonSwitchPages)
{
    Open();
    box->Entry()->findChild<CSkinBtn*>(QStringLiteral("ctl_1530"))->click();
    EXPECT_EQ(Current(), ListPage());
    // A double click on a listed bill loads it on the entry page.
    box->List()->OnGridDblClk(CBillListDlg::kColPartner, 2);
    EXPECT_EQ(Current(), EntryPage());
    EXPECT_EQ(box->Entry()->BillID(), QString::number(wangSale));
    box->ShowContent(1, -1);
    box->List()->findChild<CSkinBtn*>(QStringLiteral("ctl_2117"))->click();
    EXPECT_EQ(Current(), EntryPage());
    EXPECT_TRUE(box->Entry()->BillID().isEmpty());
}

TEST_F(BillContainerTest, EnterStopsAtTheContainerAndTabGoesToTheEntryPage)
{
    Open();
    box->ShowContent(1, -1);
    box->setFocus();
    QTest::keyClick(box.get(), Qt::Key_Return);
    QTest::keyClick(box.get(), Qt::Key_Escape);
    EXPECT_EQ(Current(), ListPage());
    EXPECT_TRUE(box->isVisible());
    // The event is sent by hand because its accepted flag is read afterwards, which keyClick does
    // not offer.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(box.get(), &tab);
    EXPECT_TRUE(tab.isAccepted());
}

TEST_F(BillContainerTest, LosingTheTabHidesTheCurrentPagesPopups)
{
    Open();
    box->Entry()->ShowPartnerList(QString());
    ASSERT_NE(box->Entry()->PartnerList(), nullptr);
    ASSERT_TRUE(box->Entry()->PartnerList()->isVisible());
    QEvent lost(CMarluneSkinTab::PageDeactivatedEvent());
    // sendEvent is synchronous and takes no ownership, so one event on the stack serves for both
    // pages.
    QApplication::sendEvent(box.get(), &lost);
    EXPECT_FALSE(box->Entry()->PartnerList()->isVisible());

    box->ShowContent(1, -1);
    box->List()->OnPartnerDrop();
    ASSERT_TRUE(box->List()->PartnerList()->isVisible());
    QApplication::sendEvent(box.get(), &lost);
    EXPECT_FALSE(box->List()->PartnerList()->isVisible());
}

}  // namespace
