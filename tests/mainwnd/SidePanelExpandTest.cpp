// The side panel's expand buttons: where they stand, their tooltips and
// pictures, and what expanding and collapsing moves.
#include "AppShelf.h"
#include "CAppGroupDlg.h"
#include "CSideAppPanelDlg.h"

#include <CSkinBtn.h>

#include <QImage>

#include <gtest/gtest.h>

namespace {

// QWidget::grab draws the button itself and does not read the screen, so it also gives a picture
// of a hidden button, such as that of a one-row group.
QImage Look(CSkinBtn* button) { return button->grab().toImage(); }

}  // namespace

TEST(SidePanelExpand, TwentyToolsCollapseToOneRowAndNothingAboveMoves)
{
    AppShelf shelf;
    CSideAppPanelDlg panel;
    // Eight icons fit a row at this width, so 3 shops, 9 reports and 20 tools need 1, 2 and 3
    // rows. Mask 1 means that only the tools (kind 1) are expanded, and their height is 50 + 3 *
    // 100 = 350.
    ShowPanel(panel, shelf, 3, 9, 20, QSize(780, 600));
    EXPECT_EQ(panel.ExpandMask(), 1);
    EXPECT_EQ(panel.Rows(1), 3);
    EXPECT_EQ(panel.Group(1)->height(), 350);
    EXPECT_EQ(panel.Group(1)->width(), 750);
    const struct {
        int kind;
        bool shown;
        const char* tip;
    } buttons[] = {{4, false, "展开或收缩基础应用"}, {2, true, "展开或收缩经营报告应用"}, {1, true, "展开或收缩实用工具应用"}};
    // A button shows only when its group has more than one row to offer: 3 shops hide it, 9
    // reports show it although they are still collapsed.
    for (const auto& b : buttons) {
        CSkinBtn* button = panel.ExpandButton(b.kind);
        EXPECT_EQ(button->isVisible(), b.shown) << b.kind;
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(b.tip));
        EXPECT_EQ(button->geometry(), QRect(750, panel.Group(b.kind)->y() + 10, 16, 16)) << b.kind;
    }
    // Expanded (tools) and collapsed (reports) buttons look different.
    EXPECT_NE(Look(panel.ExpandButton(1)), Look(panel.ExpandButton(2)));

    // Shops and reports stand above the tools, so their places are noted before the click and must
    // be the same after it.
    const QRect shops = panel.Group(4)->geometry();
    const QRect reports = panel.Group(2)->geometry();
    const QImage expanded = Look(panel.ExpandButton(1));
    panel.ExpandButton(1)->click();
    EXPECT_EQ(panel.ExpandMask(), 0);
    EXPECT_EQ(panel.Group(1)->height(), 150);
    EXPECT_EQ(panel.Group(1)->ItemsShown(), 8);
    EXPECT_EQ(panel.Group(4)->geometry(), shops);
    EXPECT_EQ(panel.Group(2)->geometry(), reports);
    EXPECT_EQ(Look(panel.ExpandButton(1)), Look(panel.ExpandButton(2)));
    EXPECT_NE(Look(panel.ExpandButton(1)), expanded);

    // Expanding the reports moves the tools and their button down a row.
    panel.ExpandButton(2)->click();
    EXPECT_EQ(panel.Group(2)->height(), 250);
    EXPECT_EQ(panel.Group(1)->y(), reports.y() + 250);
    EXPECT_EQ(panel.ExpandButton(1)->y(), panel.Group(1)->y() + 10);
}

TEST(SidePanelExpand, ExpandingAOneRowGroupChangesNothing)
{
    AppShelf shelf;
    CSideAppPanelDlg panel;
    ShowPanel(panel, shelf, 8, 1, 12, QSize(780, 475));
    QRect before[3];
    // 4 >> i gives 4, 2 and 1, the kinds from the top group down.
    for (int i = 0; i < 3; ++i)
        before[i] = panel.Group(4 >> i)->geometry();
    const QImage look = Look(panel.ExpandButton(4));
    const int highest = panel.HighestPosition();
    panel.ToggleExpand(4);
    EXPECT_EQ(panel.Rows(4), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(panel.Group(4 >> i)->geometry(), before[i]) << (4 >> i);
    EXPECT_EQ(Look(panel.ExpandButton(4)), look);
    EXPECT_EQ(panel.HighestPosition(), highest);
}

TEST(SidePanelExpand, ARefreshWithMoreApplicationsAddsRows)
{
    AppShelf shelf;
    CSideAppPanelDlg panel;
    ShowPanel(panel, shelf, 0, 0, 8, QSize(780, 475));
    EXPECT_EQ(panel.Rows(1), 1);
    EXPECT_FALSE(panel.ExpandButton(1)->isVisible());
    // The ninth tool begins a second row. The tools start expanded, so that row and the button
    // appear without a click.
    panel.SetGroup(1, shelf.Items(9));
    panel.RefreshGroups(1);
    EXPECT_EQ(panel.Rows(1), 2);
    EXPECT_EQ(panel.Group(1)->height(), 250);
    EXPECT_TRUE(panel.ExpandButton(1)->isVisible());
    // The empty shops and reports still take 150 pixels each. The second tools row adds 100, which
    // makes 575 - 475 = 100 pixels to scroll.
    EXPECT_EQ(panel.HighestPosition(), 3 * 150 + 100 + 25 - 475);
}
