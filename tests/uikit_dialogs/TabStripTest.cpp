/*
 * Tests the tab strip as a model and as a widget. Tabs lie either in the visible row or in a list
 * of waiting ones, and most tests compare the titles in both after an operation. The home tab
 * stays first while the others rotate behind it through both lists. Selecting tells pages by event
 * and listeners by signal; closing is only requested, and the listener removes the tab. Tests that
 * send mouse clicks show the host first.
 */
#include "CMarluneSkinTab.h"
#include "QtPrinters.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A page that counts what the strip tells it.
class PageProbe : public QWidget {
public:
    using QWidget::QWidget;
    int activated = 0;
    int deactivated = 0;

protected:
    // The two event types come from function calls, not constants, so they can't be switch labels.
    // Counted events still go on to QWidget.
    bool event(QEvent* e) override
    {
        if (e->type() == CMarluneSkinTab::PageActivatedEvent())
            ++activated;
        else if (e->type() == CMarluneSkinTab::PageDeactivatedEvent())
            ++deactivated;
        return QWidget::event(e);
    }
};

const QString kHome = QStringLiteral(" 首 页 ");

// The main window's strip: tabs of 102 x 27 overlapping by 3 (step 99).
class TabStripTest : public ::testing::Test {
protected:
    // Some tests call this again for each case. It then makes a fresh strip and moves the pointer
    // to it, while the earlier one stays a child of the host until the host is destroyed.
    void SetUp() override
    {
        host.resize(1000, 200);
        strip = new CMarluneSkinTab(&host);
        strip->setGeometry(0, 0, 800, 27);
        // The gap of -3 is the overlap: 102 - 3 = 99 from one tab to the next.
        strip->SetTabSize(CMarluneSkinTab::Horizontal, QSize(102, 27), -3);
        strip->SetBackBitmap(QStringLiteral("\\Skin2\\Tab_Back.bmp"));
        strip->SetTabBitmaps(QStringLiteral("\\Skin2\\Tab_normal.bmp"), QStringLiteral("\\Skin2\\Tab_on.bmp"),
                             QStringLiteral("\\Skin2\\Tab_press.bmp"),
                             QStringLiteral("\\Skin2\\tab_closeIcon_normal.bmp"),
                             QStringLiteral("\\Skin2\\tab_closeIcon_on.bmp"));
        strip->SetLeftArrowBitmaps(QStringLiteral("\\Skin2\\tab_leftbtn_normal.png"),
                                   QStringLiteral("\\Skin2\\tab_leftbtn_on.png"),
                                   QStringLiteral("\\Skin2\\tab_leftbtn_normal.png"));
        strip->SetRightArrowBitmaps(QStringLiteral("\\Skin2\\tab_rightbtn_normal.png"),
                                    QStringLiteral("\\Skin2\\tab_rightbtn_on.png"),
                                    QStringLiteral("\\Skin2\\tab_rightbtn_normal.png"));
    }

    // The home tab and n closable function tabs "页1" … "页n", none activated.
    void AddTabs(int n, bool withPages = false)
    {
        // The first false makes the home tab one that can't be closed, the second leaves it
        // unselected. With this tab, AddTabs(n) yields n + 1 tabs.
        strip->AddTab(kHome, QString(), withPages ? NewPage() : nullptr, false, false);
        for (int i = 1; i <= n; ++i)
            strip->AddTab(Title(i), QString(), withPages ? NewPage() : nullptr, true, false);
    }
    static QString Title(int i) { return QStringLiteral("页%1").arg(i); }
    PageProbe* NewPage() { return new PageProbe(&host); }
    // The cast holds only for tabs added with withPages, whose pages are PageProbe objects.
    PageProbe* PageOf(const QString& title) { return static_cast<PageProbe*>(strip->FindTab(title)); }
    void Show()
    {
        host.show();
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    QWidget host;
    CMarluneSkinTab* strip = nullptr;
};

TEST_F(TabStripTest, VisibleCountAndOverflowFollowTheWidth)
{
    // A tab stays in the strip while (visible count + 1) × 99 < width.
    struct Case {
        int width;
        int visible;
    };
    // At 800, (7 + 1) * 99 = 792 is below the width, so 7 fit; at 792 it is no longer below, so 6.
    // At 2500 the rule alone would allow 24, but the visible row ends at 16.
    for (const Case& c : {Case{800, 7}, Case{792, 6}, Case{793, 7}, Case{500, 4}, Case{300, 2}, Case{2500, 16}}) {
        SCOPED_TRACE(c.width);
        SetUp();
        strip->resize(c.width, 27);
        AddTabs(20);
        EXPECT_EQ(strip->VisibleCount(), c.visible);
        // 20 function tabs and the home tab make 21, and those not visible must all be waiting.
        EXPECT_EQ(strip->OverflowCount(), 21 - c.visible);
        EXPECT_TRUE(strip->IsOverflow());
        EXPECT_EQ(strip->VisibleTitles().first(), kHome);
    }
}

TEST_F(TabStripTest, TheEighthTabOfAnEightHundredPixelStripWaits)
{
    AddTabs(6);
    EXPECT_EQ(strip->VisibleCount(), 7);
    EXPECT_FALSE(strip->IsOverflow());
    // Both corners count, so the tab covers x from 101 to 200 and is 100 wide.
    EXPECT_EQ(strip->TabRect(1), QRect(QPoint(101, 0), QPoint(200, 26)));
    // The answer 1 means the tab was taken, even though it went to the waiting list and not into
    // the row.
    EXPECT_EQ(strip->AddTab(Title(7), QString(), nullptr, true, false), 1);
    EXPECT_EQ(strip->VisibleCount(), 7);
    EXPECT_EQ(strip->OverflowTitles(), QStringList{Title(7)});
    EXPECT_TRUE(strip->IsOverflow());
    EXPECT_EQ(strip->LeftArrowRect(), QRect(760, 5, 16, 16));
    EXPECT_EQ(strip->RightArrowRect(), QRect(779, 5, 16, 16));
}

TEST_F(TabStripTest, ADuplicateTitleActivatesTheTabInstead)
{
    AddTabs(3);
    QSignalSpy selected(strip, &CMarluneSkinTab::TabSelected);
    // -1 tells the caller that the title was already there. The existing tab is selected even
    // though the last argument asks for no activation.
    EXPECT_EQ(strip->AddTab(Title(2), QString(), nullptr, true, false), -1);
    EXPECT_EQ(strip->VisibleCount(), 4);
    EXPECT_EQ(strip->SelectedIndex(), 2);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 2);
    // Long titles are cut, and the cut title is what is found.
    const QString longTitle(40, QLatin1Char('x'));
    // The title is cut to 31 characters before it is looked up and stored. Otherwise the second
    // call with the same 40 characters would add a twin.
    EXPECT_EQ(strip->AddTab(longTitle, QString(), nullptr, true, false), 1);
    EXPECT_TRUE(strip->HasTab(longTitle.left(31)));
    EXPECT_EQ(strip->AddTab(longTitle, QString(), nullptr, true, false), -1);
}

TEST_F(TabStripTest, NoPlaceLeftRefusesTheTab)
{
    strip->resize(3000, 27);
    // 47 function tabs and the home tab make 48, exactly the 16 visible and 32 waiting places.
    AddTabs(15 + 32);
    EXPECT_EQ(strip->VisibleCount(), 16);
    EXPECT_EQ(strip->OverflowCount(), 32);
    // 0 stands for a refused tab, as opposed to -1 for a title already present, so a caller can
    // tell the two apart.
    EXPECT_EQ(strip->AddTab(QStringLiteral("多余"), QString(), nullptr, true, true), 0);
    EXPECT_FALSE(strip->HasTab(QStringLiteral("多余")));
}

TEST_F(TabStripTest, ScrollingRotatesTheTabsBehindTheHomeTab)
{
    AddTabs(8);  // 7 visible, 页7 and 页8 wait
    // Scrolling left sends the tab next to the home tab to the end of the waiting list and brings
    // the first waiting tab in at the right. Scrolling right does the reverse: the last waiting
    // tab enters beside the home tab, and the last visible one goes to the front of the list.
    strip->ScrollLeft();
    EXPECT_EQ(strip->VisibleTitles(),
              (QStringList{kHome, Title(2), Title(3), Title(4), Title(5), Title(6), Title(7)}));
    EXPECT_EQ(strip->OverflowTitles(), (QStringList{Title(8), Title(1)}));
    strip->ScrollRight();
    strip->ScrollRight();
    EXPECT_EQ(strip->VisibleTitles(),
              (QStringList{kHome, Title(8), Title(1), Title(2), Title(3), Title(4), Title(5)}));
    EXPECT_EQ(strip->OverflowTitles(), (QStringList{Title(6), Title(7)}));
    // The layout follows the positions.
    EXPECT_EQ(strip->TabRect(1), QRect(QPoint(101, 0), QPoint(200, 26)));
}

TEST_F(TabStripTest, ScrollingLeftThenRightWithOneWaitingTabRestoresTheOrder)
{
    // One waiting tab is both first and last in its list, so each scroll takes it out and puts
    // another in its place.
    AddTabs(7);
    const QStringList visible = strip->VisibleTitles();
    strip->ScrollLeft();
    EXPECT_NE(strip->VisibleTitles(), visible);
    strip->ScrollRight();
    EXPECT_EQ(strip->VisibleTitles(), visible);
    EXPECT_EQ(strip->OverflowTitles(), QStringList{Title(7)});
}

TEST_F(TabStripTest, ActivatingAWaitingTabScrollsItIn)
{
    AddTabs(10, true);
    strip->SetCurSel(2);
    // Fetched before the switch, to check that the page left behind is told exactly once and
    // hidden.
    PageProbe* before = PageOf(Title(2));
    strip->ActivateTab(Title(9));
    EXPECT_TRUE(strip->VisibleTitles().contains(Title(9)));
    EXPECT_EQ(strip->VisibleTitles().first(), kHome);
    EXPECT_EQ(strip->GetActivePage(), strip->FindTab(Title(9)));
    EXPECT_EQ(before->deactivated, 1);
    EXPECT_TRUE(before->isHidden());
    // Scrolling moves tabs between the lists; none may be lost or doubled: 10 and the home tab are
    // 11.
    EXPECT_EQ(strip->VisibleCount() + strip->OverflowCount(), 11);
}

TEST_F(TabStripTest, RemovingTheSelectedTabSelectsItsNeighbour)
{
    struct Case {
        const char* name;
        int extraTabs;    // beyond the home tab
        int removeIndex;  // visible index, selected before removal
        QString expectSelected;
        int expectVisible;
    };
    // In the overflow row, 9 tabs and the home tab leave 页7 to 页9 waiting. Removing 页6 at index 6
    // brings 页7 in, so the visible count stays 7, while it drops by one in the other rows.
    const Case cases[] = {
        // The next visible tab takes the selection.
        {"middle", 4, 2, Title(3), 4},
        // The last visible one with tabs waiting: the first waiting tab,
        // which moves into the freed place.
        {"last with overflow", 9, 6, Title(7), 7},
        // The last visible one without: the previous tab.
        {"last without overflow", 3, 3, Title(2), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        AddTabs(c.extraTabs);
        strip->SetCurSel(c.removeIndex);
        // Read before the removal, after which the index belongs to another tab.
        const QString removed = strip->VisibleTitles().at(c.removeIndex);
        EXPECT_EQ(strip->RemoveTab(removed), 1);
        EXPECT_FALSE(strip->HasTab(removed));
        EXPECT_EQ(strip->VisibleCount(), c.expectVisible);
        // Stops here if nothing is selected, since -1 would be out of range for at() below.
        ASSERT_GE(strip->SelectedIndex(), 0);
        EXPECT_EQ(strip->VisibleTitles().at(strip->SelectedIndex()), c.expectSelected);
    }
}

TEST_F(TabStripTest, RemovingLeavesNoTabBehind)
{
    AddTabs(8);
    EXPECT_EQ(strip->RemoveTab(QStringLiteral("无此页")), 0);
    // A waiting tab goes too, so its function can be opened again.
    EXPECT_EQ(strip->RemoveTab(Title(8)), 1);
    EXPECT_FALSE(strip->HasTab(Title(8)));
    EXPECT_EQ(strip->AddTab(Title(8), QString(), nullptr, true, false), 1);
    // Emptying the overflow list hides the arrows.
    strip->RemoveTab(Title(1));
    strip->RemoveTab(Title(2));
    EXPECT_FALSE(strip->IsOverflow());
}

TEST_F(TabStripTest, SelectingTellsThePages)
{
    AddTabs(3, true);
    // The counts are read with no event loop in between, so the pages must be told during the call
    // and not by a posted event.
    strip->SetCurSel(1);
    strip->SetCurSel(3);
    EXPECT_EQ(PageOf(Title(1))->activated, 1);
    EXPECT_EQ(PageOf(Title(1))->deactivated, 1);
    EXPECT_EQ(PageOf(Title(3))->activated, 1);
    // ShowPage is what the visibility checks rest on. The host is not shown here, so they use
    // isVisibleTo, which asks whether the page would appear with it.
    strip->ShowPage(3);
    EXPECT_TRUE(PageOf(Title(3))->isVisibleTo(&host));
    EXPECT_FALSE(PageOf(Title(1))->isVisibleTo(&host));
}

TEST_F(TabStripTest, AClickSelectsAndReportsTwice)
{
    AddTabs(3, true);
    Show();
    QSignalSpy selected(strip, &CMarluneSkinTab::TabSelected);
    QSignalSpy close(strip, &CMarluneSkinTab::CloseRequested);
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->TabRect(2).center());
    EXPECT_EQ(strip->GetCurSel(), 2);
    EXPECT_EQ(strip->SelectedIndex(), 2);
    // One click sends TabSelected twice with the same index, though the page is activated once. A
    // listener has to bear the repeat.
    ASSERT_EQ(selected.count(), 2);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 2);
    EXPECT_EQ(selected.at(1).at(0).toInt(), 2);
    EXPECT_EQ(PageOf(Title(2))->activated, 1);
    EXPECT_EQ(close.count(), 0);
}

TEST_F(TabStripTest, CloseButtonAndDoubleClickAskToClose)
{
    AddTabs(3);
    Show();
    QSignalSpy close(strip, &CMarluneSkinTab::CloseRequested);
    QSignalSpy selected(strip, &CMarluneSkinTab::TabSelected);
    QTest::mouseMove(strip, strip->CloseHitRect(1).center());
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->CloseHitRect(1).center());
    ASSERT_EQ(close.count(), 1);
    EXPECT_EQ(close.at(0).at(0).toString(), Title(1));
    EXPECT_EQ(strip->CloseTitle(), Title(1));
    // A click on the close button asks to close and must not select the tab as well.
    EXPECT_EQ(selected.count(), 0);

    close.clear();
    // Index 2 still belongs to 页2, so the request before did not remove 页1: the strip leaves that
    // to its listener.
    QTest::mouseDClick(strip, Qt::LeftButton, {}, strip->TabRect(2).center());
    ASSERT_EQ(close.count(), 1);
    EXPECT_EQ(close.at(0).at(0).toString(), Title(2));

    // The home tab cannot be closed.
    close.clear();
    QTest::mouseDClick(strip, Qt::LeftButton, {}, strip->TabRect(0).center());
    EXPECT_EQ(close.count(), 0);
}

TEST_F(TabStripTest, CloseRequestMayRemoveTheTabAtOnce)
{
    AddTabs(3);
    Show();
    // The removal runs inside the signal, in the middle of the strip's own mouse handling, so the
    // strip must not rely on the closed tab after sending it.
    QObject::connect(strip, &CMarluneSkinTab::CloseRequested, strip,
                     [this](const QString& title) { strip->RemoveTab(title); });
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->CloseHitRect(3).center());
    EXPECT_FALSE(strip->HasTab(Title(3)));
    EXPECT_EQ(strip->VisibleCount(), 3);
}

TEST_F(TabStripTest, ArrowClicksScroll)
{
    AddTabs(8);
    Show();
    QSignalSpy arrows(strip, &CMarluneSkinTab::ArrowClicked);
    const QPoint left = strip->LeftArrowRect().center();
    QTest::mouseMove(strip, left);
    QTest::mouseClick(strip, Qt::LeftButton, {}, left);
    ASSERT_EQ(arrows.count(), 1);
    // The argument names the arrow, 0 for left and 1 for right. The strip scrolls by itself, with
    // the same result as ScrollLeft and ScrollRight.
    EXPECT_EQ(arrows.at(0).at(0).toInt(), 0);
    EXPECT_EQ(strip->OverflowTitles(), (QStringList{Title(8), Title(1)}));
    const QPoint right = strip->RightArrowRect().center();
    QTest::mouseMove(strip, right);
    QTest::mouseClick(strip, Qt::LeftButton, {}, right);
    ASSERT_EQ(arrows.count(), 2);
    EXPECT_EQ(arrows.at(1).at(0).toInt(), 1);
    EXPECT_EQ(strip->OverflowTitles(), (QStringList{Title(7), Title(8)}));
}

TEST_F(TabStripTest, ResizingMovesTabsBetweenStripAndOverflow)
{
    Show();
    AddTabs(6);
    // Selects the last tab, which would be the first to drop out if narrowing just cut the row at
    // the right.
    strip->SetCurSel(6);
    strip->resize(500, 27);
    EXPECT_EQ(strip->VisibleCount(), 4);
    EXPECT_EQ(strip->OverflowCount(), 3);
    // The selected tab stays in view and the round order holds.
    EXPECT_TRUE(strip->VisibleTitles().contains(Title(6)));
    // Keeping the selected tab in view may rotate the others. The titles are joined into one ring
    // and turned until 页1 leads, so only their order counts and not the starting point.
    QStringList round = strip->VisibleTitles().mid(1) + strip->OverflowTitles();
    while (round.first() != Title(1))
        round.append(round.takeFirst());
    EXPECT_EQ(round, (QStringList{Title(1), Title(2), Title(3), Title(4), Title(5), Title(6)}));
    strip->resize(800, 27);
    EXPECT_EQ(strip->VisibleCount(), 7);
    EXPECT_FALSE(strip->IsOverflow());
}

TEST_F(TabStripTest, RemoveAllTabsDeletesThePages)
{
    AddTabs(9, true);
    // 页9 is a waiting tab, so this also covers pages outside the visible row. QPointer turns null
    // when the page is destroyed; with no event loop run before the check, the deletion has to
    // happen within RemoveAllTabs.
    QPointer<QWidget> page = strip->FindTab(Title(9));
    ASSERT_TRUE(page);
    strip->RemoveAllTabs();
    EXPECT_EQ(strip->VisibleCount(), 0);
    EXPECT_EQ(strip->OverflowCount(), 0);
    EXPECT_TRUE(page.isNull());
}

}  // namespace
