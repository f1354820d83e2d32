// The home page from the keyboard: the arrows go on from one group of tiles
// into the next, the focus frame with them, and the panel scrolls the framed
// tile into view.
#include "AppShelf.h"
#include "CAppGroupDlg.h"
#include "CSideAppPanelDlg.h"

#include <FocusFrame.h>

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A panel of 780 pixels (8 tiles a row) shown as a window of its own.
struct Home {
    AppShelf shelf;
    CSideAppPanelDlg panel;

    Home(int shops, int reports, int tools, int height)
    {
        ShowPanel(panel, shelf, shops, reports, tools, QSize(780, height));
        QApplication::setActiveWindow(&panel);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&panel));
    }
    // Tab into the group of the kind, then the arrows to its tile.
    void FocusTile(int kind, int tile)
    {
        for (int i = 0; i < 20 && Focused() != panel.Group(kind); ++i)
            Key(Qt::Key_Tab);
        ASSERT_EQ(Focused(), panel.Group(kind));
        Key(Qt::Key_Home);
        for (int i = 0; i < tile; ++i)
            Key(Qt::Key_Right);
        ASSERT_EQ(Focused()->FocusedItem(), tile);
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* to = QApplication::focusWidget();
        QTest::keyClick(to ? to : &panel, Qt::Key(key), mods);
        QApplication::processEvents();
    }
    [[nodiscard]] static CAppGroupDlg* Focused() { return qobject_cast<CAppGroupDlg*>(QApplication::focusWidget()); }
    // Whether the group draws the focus frame on the tile: its left edge
    // at the middle of the cell.
    [[nodiscard]] static bool FrameOn(CAppGroupDlg* group, int tile)
    {
        const QRect cell = group->ItemRect(tile);
        const QColor edge = group->grab().toImage().pixelColor(cell.left(), cell.center().y());
        return edge == QColor::fromRgb(FocusFrame::kColour);
    }
    // The tile lies whole inside the panel.
    [[nodiscard]] bool InView(CAppGroupDlg* group, int tile) const
    {
        const QRect r = group->TileRect(tile);
        return panel.rect().contains(QRect(group->mapTo(&panel, r.topLeft()), r.size()));
    }
};

}  // namespace

TEST(HomeTileKeys, ArrowsGoOnIntoTheGroupBesideWithTheFrame)
{
    struct Case {
        const char* what;
        int shops, reports, tools;  // tiles of the kinds 4, 2, 1
        int fromKind, fromTile, key;
        int toKind, toTile;
        bool reportsOpen = false;  // the reports' rows all shown
    };
    // Shops and reports start collapsed (one row of 8), the tools expanded
    // (8, 8 and 4).
    const Case cases[] = {
        {"down, same column", 10, 3, 20, 4, 1, Qt::Key_Down, 2, 1},
        {"down, column past a short row", 10, 3, 20, 4, 5, Qt::Key_Down, 2, 2},
        {"right from the last", 10, 3, 20, 2, 2, Qt::Key_Right, 1, 0},
        {"left from the first", 10, 3, 20, 1, 0, Qt::Key_Left, 2, 2},
        {"up into a one-row group", 10, 3, 20, 2, 1, Qt::Key_Up, 4, 1},
        {"up from the first row", 10, 3, 20, 1, 3, Qt::Key_Up, 2, 2},
        {"up into a collapsed group", 1, 20, 8, 1, 6, Qt::Key_Up, 2, 6},
        {"up into the last row", 1, 20, 3, 1, 1, Qt::Key_Up, 2, 17, true},
        {"up, column past the last row", 1, 20, 8, 1, 6, Qt::Key_Up, 2, 19, true},
        {"right from a collapsed group", 1, 20, 3, 2, 7, Qt::Key_Right, 1, 0},
        {"down past an empty group", 3, 0, 3, 4, 2, Qt::Key_Down, 1, 2},
        // Within a group the key map stays.
        {"down within", 10, 3, 20, 1, 10, Qt::Key_Down, 1, 18},
        {"down onto a short last row", 10, 3, 20, 1, 13, Qt::Key_Down, 1, 19},
        {"up within", 10, 3, 20, 1, 10, Qt::Key_Up, 1, 2},
        // At the ends of the page the frame stays.
        {"left of the very first", 10, 3, 20, 4, 0, Qt::Key_Left, 4, 0},
        {"up from the top row", 10, 3, 20, 4, 3, Qt::Key_Up, 4, 3},
        {"down from the very last row", 10, 3, 20, 1, 17, Qt::Key_Down, 1, 17},
        {"right of the very last", 10, 3, 20, 1, 19, Qt::Key_Right, 1, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Home home(c.shops, c.reports, c.tools, 900);
        if (c.reportsOpen)
            home.panel.ToggleExpand(2);
        home.FocusTile(c.fromKind, c.fromTile);
        CAppGroupDlg* from = home.panel.Group(c.fromKind);
        ASSERT_TRUE(Home::FrameOn(from, c.fromTile));
        home.Key(c.key);
        CAppGroupDlg* to = home.panel.Group(c.toKind);
        ASSERT_EQ(Home::Focused(), to);
        EXPECT_EQ(to->FocusedItem(), c.toTile);
        EXPECT_TRUE(Home::FrameOn(to, c.toTile));
        if (from != to)
            EXPECT_FALSE(Home::FrameOn(from, c.fromTile));
    }
}

TEST(HomeTileKeys, TheFramedTileIsScrolledIntoView)
{
    // 3 x 150 + 2 x 100 + 25 = 675 pixels of groups in 300.
    Home home(8, 8, 24, 300);
    ASSERT_EQ(home.panel.HighestPosition(), 375);
    home.FocusTile(4, 2);
    EXPECT_EQ(home.panel.Position(), 0);
    // Down through the reports into the tools' three rows, then back up.
    const struct {
        int key;
        int kind, tile;
    } steps[] = {{Qt::Key_Down, 2, 2}, {Qt::Key_Down, 1, 2},  {Qt::Key_Down, 1, 10}, {Qt::Key_Down, 1, 18},
                 {Qt::Key_Up, 1, 10},  {Qt::Key_Up, 1, 2},    {Qt::Key_Up, 2, 2},    {Qt::Key_Up, 4, 2}};
    int lastPosition = home.panel.Position();
    bool scrolled = false;
    for (const auto& s : steps) {
        home.Key(s.key);
        CAppGroupDlg* group = home.panel.Group(s.kind);
        ASSERT_EQ(Home::Focused(), group);
        ASSERT_EQ(group->FocusedItem(), s.tile);
        EXPECT_TRUE(home.InView(group, s.tile)) << s.kind << "/" << s.tile << " at " << home.panel.Position();
        scrolled = scrolled || home.panel.Position() != lastPosition;
        lastPosition = home.panel.Position();
    }
    EXPECT_TRUE(scrolled);

    // Tab and Shift+Tab bring the frame into view as well: from the
    // bottom of the page back to the reports, and down again.
    home.panel.ScrollTo(home.panel.HighestPosition());
    home.FocusTile(1, 18);
    home.Key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(Home::Focused(), home.panel.Group(2));
    EXPECT_TRUE(home.InView(home.panel.Group(2), home.panel.Group(2)->FocusedItem()));
    home.Key(Qt::Key_Tab);
    ASSERT_EQ(Home::Focused(), home.panel.Group(1));
    EXPECT_TRUE(home.InView(home.panel.Group(1), home.panel.Group(1)->FocusedItem()));
}
