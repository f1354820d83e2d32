// The home side panel's height and pixel scrolling with the skinned bar:
// icons per row, the highest position, the bar hidden while all fits.
#include "AppShelf.h"
#include "CAppGroupDlg.h"
#include "CAppInfo.h"
#include "CSideAppPanelDlg.h"

#include <CSkinScrollBar.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Shelf = AppShelf;

TEST(SidePanelScroll, HighestPositionFollowsTheRowsShown)
{
    struct Case {
        int shops, reports, tools;  // applications of the kinds 4, 2, 1
        int height;
        int highest;
    };
    // 780 pixels wide: (780 - 100) / 85 = 8 icons a row; only the tools
    // (kind 1) start expanded.
    const Case cases[] = {
        {8, 8, 8, 475, 0},
        {3, 5, 24, 475, 200},   // tools 3 rows, the others 1
        {20, 20, 8, 475, 0},    // collapsed groups count one row
        {1, 1, 17, 300, 375},   // 3 rows: 450 + 200 + 25 - 300
    };
    for (const Case& c : cases) {
        Shelf shelf;
        CSideAppPanelDlg panel;
        ShowPanel(panel, shelf, c.shops, c.reports, c.tools, QSize(780, c.height));
        EXPECT_EQ(panel.ItemsPerRow(), 8);
        EXPECT_EQ(panel.HighestPosition(), c.highest) << c.shops << "/" << c.reports << "/" << c.tools;
        EXPECT_EQ(panel.ScrollBar()->isVisible(), c.highest >= 1);
    }
}

TEST(SidePanelScroll, WheelAndBarMovePixelsWithinTheRange)
{
    Shelf shelf;
    CSideAppPanelDlg panel;
    ShowPanel(panel, shelf, 1, 1, 24, QSize(780, 475));
    ASSERT_EQ(panel.HighestPosition(), 200);
    panel.Wheel(120);  // up at the top: nothing
    EXPECT_EQ(panel.Position(), 0);
    for (int i = 0; i < 3; ++i)
        panel.Wheel(-120);
    EXPECT_EQ(panel.Position(), 150);
    EXPECT_EQ(panel.Group(4)->mapTo(&panel, QPoint()).y(), -150);
    panel.Wheel(-120);
    panel.Wheel(-120);
    EXPECT_EQ(panel.Position(), 200);
    EXPECT_EQ(panel.ScrollBar()->Pos(), 200);
    emit panel.ScrollBar()->scrolled(CSkinScrollBar::LineUp, 200);
    EXPECT_EQ(panel.Position(), 199);
    emit panel.ScrollBar()->scrolled(CSkinScrollBar::PageUp, 199);
    EXPECT_EQ(panel.Position(), 149);
    // Collapsing the tools leaves nothing to scroll: back at the top.
    panel.ToggleExpand(1);
    EXPECT_EQ(panel.HighestPosition(), 0);
    EXPECT_EQ(panel.Position(), 0);
    EXPECT_FALSE(panel.ScrollBar()->isVisible());
}

TEST(SidePanelScroll, ExpandingChangesOnlyGroupsOfMoreThanOneRow)
{
    Shelf shelf;
    CSideAppPanelDlg panel;
    ShowPanel(panel, shelf, 3, 2, 20, QSize(780, 600));
    EXPECT_EQ(panel.Rows(1), 3);
    EXPECT_EQ(panel.Group(1)->height(), 350);
    const QRect shops = panel.Group(4)->geometry();
    const QRect reports = panel.Group(2)->geometry();
    panel.ToggleExpand(1);
    EXPECT_EQ(panel.Group(1)->height(), 150);
    EXPECT_EQ(panel.Group(4)->geometry(), shops);
    EXPECT_EQ(panel.Group(2)->geometry(), reports);
    // A one-row group: expanding it moves and grows nothing.
    const QRect tools = panel.Group(1)->geometry();
    panel.ToggleExpand(4);
    EXPECT_EQ(panel.Rows(4), 1);
    EXPECT_EQ(panel.Group(4)->geometry(), shops);
    EXPECT_EQ(panel.Group(1)->geometry(), tools);
}
