// The layout by fixed offsets at given client sizes, and the window's own
// maximise and restore.
#include "MainWndFixture.h"
#include "WindowPlace.h"
#include "WindowStates.h"

#include <CMarluneSkinTab.h>
#include <CSkinBtn.h>

#include <QTest>

#include <functional>

using MainWndLayout = MainWndFixture;

namespace {
// Checks the window's geometry from pure arithmetic up to the live window: the layout and screen
// rules are tested with plain numbers, then the window is resized, maximised, hidden and restarted
// and compared with them. Screen and work area are given by SetScreenOverride before Start, so
// results do not depend on the real display. Ltrb takes right and bottom as exclusive edges, while
// the two-point QRect includes its lower right corner, hence the minus one: Ltrb(9, 9, 51, 51) is
// 42 by 42 pixels.
QRect Ltrb(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); }
}  // namespace

TEST(MainLayout, RectanglesFollowTheClientSize)
{
    // Two sizes tell fixed offsets from those that follow an edge: the head picture stays put,
    // while the buttons keep their distance from the right.
    for (const QSize client : {QSize(820, 591), QSize(1280, 860)}) {
        const int w = client.width();
        const int h = client.height();
        const MainLayout l = MainLayout::Compute(client, false);
        EXPECT_EQ(l.head, Ltrb(9, 9, 51, 51));
        EXPECT_EQ(l.mood, Ltrb(61, 34, 391, 54));
        EXPECT_EQ(l.tabStrip, Ltrb(6, 57, w - 1, 84));
        EXPECT_EQ(l.close, Ltrb(w - 36, 0, w, 24));
        // The caption buttons join without a gap: each right edge is the left edge of the one
        // before.
        EXPECT_EQ(l.maximize, Ltrb(w - 63, 0, w - 36, 24));
        EXPECT_EQ(l.minimize, Ltrb(w - 90, 0, w - 63, 24));
        EXPECT_EQ(l.settings, Ltrb(w - 150, 5, w - 102, 25));
        EXPECT_EQ(l.help, Ltrb(w - 210, 5, w - 162, 25));
        EXPECT_EQ(l.question, Ltrb(w - 270, 5, w - 222, 25));
        EXPECT_EQ(l.forum, Ltrb(w - 330, 5, w - 282, 25));
        EXPECT_EQ(l.priceSearch, Ltrb(w - 35, 32, w - 10, 52));
        EXPECT_EQ(l.priceBox, Ltrb(w - 255, 34, w - 37, 50));
        // The panel begins where the tab strip ends and leaves 24 pixels at the bottom. At 820 x
        // 591 it is 818 wide and 483 high.
        EXPECT_EQ(l.homePanel, Ltrb(1, 84, w - 1, h - 24));
        EXPECT_EQ(l.lockPanel, Ltrb(1, 56, w - 1, h - 24));
        // With unread messages the forum moves left and the badge sits
        // between it and the question button.
        const MainLayout b = MainLayout::Compute(client, true);
        // The forum goes 22 pixels left, from w - 330 to w - 352. It then ends at w - 304, just
        // where the badge starts, and the badge fills the 34 pixels up to the question button.
        EXPECT_EQ(b.forum, Ltrb(w - 352, 5, w - 304, 25));
        EXPECT_EQ(b.badge, Ltrb(w - 304, 5, w - 270, 25));
        EXPECT_EQ(b.onlineUsers, Ltrb(w - 304 - 230, 5, w - 304 - 50, 25));
    }
    // No text and a zero, with or without brackets, count as no unread messages.
    for (const char* hidden : {"", "0", "(0)"})
        EXPECT_FALSE(MainLayout::BadgeShown(QString::fromLatin1(hidden))) << hidden;
    EXPECT_TRUE(MainLayout::BadgeShown(QStringLiteral("(3)")));
}

TEST_F(MainWndLayout, ControlsTakeTheirRectanglesWhenTheWindowIsResized)
{
    ASSERT_TRUE(Start());
    for (const QSize client : {QSize(820, 591), QSize(1100, 700)}) {
        // The new size must reach the controls through the window's own resize handling; the test
        // makes no layout call on the window.
        dlg->resize(client);
        const MainLayout l = MainLayout::Compute(client, false);
        EXPECT_EQ(dlg->TabPages()->geometry(), l.tabStrip);
        EXPECT_EQ(dlg->findChild<CSkinBtn*>(QStringLiteral("btnClose"))->geometry(), l.close);
        EXPECT_EQ(dlg->findChild<CSkinBtn*>(QStringLiteral("btnHead"))->geometry(), l.head);
        EXPECT_EQ(dlg->findChild<QWidget*>(QStringLiteral("editPriceSearch"))->geometry(), l.priceBox);
        EXPECT_EQ(dlg->SidePanel()->geometry(), l.homePanel);
    }
}

TEST(WindowStates, MaximisedRectangleLeavesThePanelFree)
{
    const QRect screen(0, 0, 1280, 900);
    struct Case {
        QRect available;
        QRect maximised;
    };
    const Case cases[] = {
        {QRect(0, 0, 1280, 860), QRect(0, 0, 1280, 860)},   // bottom
        {QRect(0, 32, 1280, 868), QRect(0, 32, 1280, 868)}, // top
        {QRect(64, 0, 1216, 900), QRect(64, 0, 1216, 900)}, // left
        {QRect(0, 0, 1220, 900), QRect(0, 0, 1220, 900)},   // right
        {screen, screen},                                   // no panel at all
    };
    for (const Case& c : cases) {
        // The panel is worked out from what the work area leaves of the screen. In the first case
        // that is a strip of 40 pixels at the bottom, and maximising must then give back the work
        // area.
        const QRect bar = WindowStates::TaskbarRect(screen, c.available);
        EXPECT_EQ(WindowStates::MaximizedRect(screen, bar), c.maximised) << c.available.x() << "," << c.available.y();
    }
    // A 30-pixel square at the top-left counts as a panel at the top.
    EXPECT_EQ(WindowStates::MaximizedRect(screen, QRect(0, 0, 30, 30)), QRect(0, 30, 1280, 870));
    // Restoring: the start-up size, centred; 800 x 570 at the corner of a
    // small screen.
    EXPECT_EQ(WindowStates::RestoredRect(screen, QRect(0, 0, 1280, 860), QSize(820, 591)),
              QRect(QPoint(230, 134), QSize(820, 591)));
    // On the 800 x 600 screen the requested 820 x 591 is set aside for 800 x 570 at the corner.
    EXPECT_EQ(WindowStates::RestoredRect(QRect(0, 0, 800, 600), QRect(0, 0, 800, 560), QSize(820, 591)),
              QRect(0, 0, 800, 570));
    EXPECT_FALSE(WindowStates::IsSmallScreen(QRect(0, 0, 1024, 601)));
}

TEST_F(MainWndLayout, MaximiseAndRestoreTakeTheWorkAreaAndTheStartSize)
{
    MakeWindow();
    dlg->SetScreenOverride(QRect(0, 0, 1280, 900), QRect(0, 0, 1280, 860));
    ASSERT_TRUE(Start());
    const QSize start = dlg->size();
    EXPECT_EQ(start, QSize(820, 591));
    EXPECT_EQ(dlg->NormalRect().size(), start);

    dlg->findChild<CSkinBtn*>(QStringLiteral("btnMax"))->click();
    EXPECT_TRUE(dlg->IsMaximizedState());
    EXPECT_EQ(dlg->geometry(), QRect(0, 0, 1280, 860));
    EXPECT_EQ(dlg->SidePanel()->geometry(), MainLayout::Compute(QSize(1280, 860), false).homePanel);

    dlg->OnBtnMaxRestore();
    EXPECT_FALSE(dlg->IsMaximizedState());
    EXPECT_EQ(dlg->size(), start);
    // QRect::center rounds down, so both sides come to (639, 429) although the free height of 269
    // pixels cannot be halved evenly.
    EXPECT_EQ(dlg->geometry().center(), QRect(0, 0, 1280, 860).center());
}

TEST_F(MainWndLayout, SmallScreenStartsAt800By570)
{
    MakeWindow();
    dlg->SetScreenOverride(QRect(0, 0, 800, 600), QRect(0, 0, 800, 600));
    ASSERT_TRUE(Start());
    EXPECT_EQ(dlg->size(), QSize(800, 570));
    EXPECT_TRUE(dlg->m_bSmallScreen);
    // The first call maximises and the second restores, which must lead back to the small start
    // size and not to 820 x 591.
    dlg->OnBtnMaxRestore();
    dlg->OnBtnMaxRestore();
    EXPECT_EQ(dlg->geometry(), QRect(0, 0, 800, 570));
}

TEST_F(MainWndLayout, MinimiseWithoutATrayIconKeepsTheWindowReachable)
{
    ASSERT_TRUE(Start());
    // No hook has taken the window into a tray yet, so it must not count as being there.
    dlg->OnBtnMin();
    EXPECT_FALSE(dlg->IsInTray());
    MainWindowHooks hooks;
    // Answering true tells the window that it now has a tray icon to come back from.
    hooks.hideToTray = [] { return true; };
    dlg->SetHooks(hooks);
    // Undoes the first minimising, so the second one starts from a visible window.
    dlg->showNormal();
    dlg->OnBtnMin();
    EXPECT_TRUE(dlg->IsInTray());
    EXPECT_FALSE(dlg->isVisible());
    // The same call that switches between maximised and normal also brings the window back from
    // the tray.
    dlg->OnBtnMaxRestore();
    EXPECT_FALSE(dlg->IsInTray());
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(MainWndLayout, CaptionDoubleClickMaximisesAndRestores)
{
    MakeWindow();
    dlg->SetScreenOverride(QRect(0, 0, 1280, 900), QRect(0, 0, 1280, 860));
    ASSERT_TRUE(Start());
    const QRect normal = dlg->geometry();
    struct Case {
        const char* name;
        QWidget* target;  // null: the window itself
        QPoint at;        // in the target; null point: its centre
        bool maximised;
    };
    // The cases share one window and run in this order: the second undoes the first, so the
    // remaining three start from the normal size and must leave it alone.
    const Case cases[] = {
        {"caption strip", nullptr, QPoint(420, 10), true},
        {"caption strip again", nullptr, QPoint(420, 10), false},
        {"just below the strip", nullptr, QPoint(420, 30), false},
        {"left of the strip", nullptr, QPoint(1, 10), false},
        {"the home tiles", dlg->SidePanel(), QPoint(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* target = c.target ? c.target : dlg.get();
        // QPoint() is (0, 0), which isNull reports as null, so a case cannot ask for the target's
        // very corner.
        QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, c.at.isNull() ? target->rect().center() : c.at);
        EXPECT_EQ(dlg->IsMaximizedState(), c.maximised);
        EXPECT_EQ(dlg->geometry(), c.maximised ? QRect(0, 0, 1280, 860) : normal);
    }
}

TEST(WindowPlace, AKeptRectangleFitsTheScreenItOpensOn)
{
    const QRect area(0, 0, 1280, 860);
    const QSize least(800, 570);
    struct Case {
        const char* name;
        QRect kept;
        QRect fitted;
    };
    // A rectangle that fits is only moved: with a width of 900 the left edge may be at most 1280 -
    // 900 = 380, and with a height of 640 the top at most 860 - 640 = 220. The size changes only
    // when it is above the area or below the least.
    const Case cases[] = {
        {"inside", QRect(40, 30, 900, 640), QRect(40, 30, 900, 640)},
        {"off the right and bottom", QRect(1100, 700, 900, 640), QRect(380, 220, 900, 640)},
        {"off the left and top", QRect(-300, -50, 900, 640), QRect(0, 0, 900, 640)},
        {"larger than the area", QRect(10, 10, 1900, 1000), area},
        {"smaller than the least", QRect(10, 10, 300, 200), QRect(10, 10, 800, 570)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowPlace::Fit(c.kept, area, least), c.fitted) << c.name;
    // A screen smaller than the least: the area.
    EXPECT_EQ(WindowPlace::Fit(QRect(0, 0, 900, 640), QRect(0, 0, 640, 480), least), QRect(0, 0, 640, 480));
}

// Size, place and the maximised state survive the window: the next start
// opens it as it was, and restoring brings back its place.
TEST_F(MainWndLayout, TheNextStartOpensTheWindowWhereItWas)
{
    const QRect screen(0, 0, 1280, 900);
    const QRect available(0, 0, 1280, 860);
    const QRect moved(40, 30, 900, 640);
    // Ends the window in the given way, destroys it and starts a new one. The override belongs to
    // the window object, so it is set again each time, before Start.
    const auto restart = [&](const std::function<void()>& end) {
        end();
        dlg.reset();
        MakeWindow();
        dlg->SetScreenOverride(screen, available);
        EXPECT_TRUE(Start());
    };
    MakeWindow();
    dlg->SetScreenOverride(screen, available);
    ASSERT_TRUE(Start());
    dlg->setGeometry(moved);

    restart([&] { dlg->OnBtnClose(); });
    EXPECT_EQ(dlg->geometry(), moved);
    EXPECT_FALSE(dlg->IsMaximizedState());

    // Maximised from the moved place, so this exit has to keep both the state and the rectangle to
    // restore.
    dlg->OnBtnMaxRestore();
    restart([&] { dlg->hide(); });  // every exit path hides the window first
    EXPECT_TRUE(dlg->IsMaximizedState());
    EXPECT_EQ(dlg->geometry(), available);
    EXPECT_EQ(dlg->SidePanel()->geometry(), MainLayout::Compute(available.size(), false).homePanel);
    dlg->OnBtnMaxRestore();
    // Restoring in the new window gives the kept place, not the centred start size.
    EXPECT_EQ(dlg->geometry(), moved);

    // On a smaller screen the kept place is brought inside it.
    dlg->setGeometry(QRect(900, 500, 900, 640));
    dlg->hide();
    dlg.reset();
    MakeWindow();
    dlg->SetScreenOverride(QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 740));
    ASSERT_TRUE(Start());
    // Moved in, not shrunk: 1024 - 900 = 124 and 740 - 640 = 100.
    EXPECT_EQ(dlg->geometry(), QRect(124, 100, 900, 640));
}
