/*
 * Checks the helpers that size columns, read cell texts and set the standard look, for both
 * CSpreadGrid and C_Grid. The width tests run tables of shares, where -1 marks the filler column
 * that takes what the others leave.
 */
#include "C_Grid.h"
#include "GridHelpers.h"
#include "SpreadApi.h"

#include <gtest/gtest.h>

// A share is taken of the width less 16: 516 leaves 500, so 0.5 gives 250. In the third case 12 +
// 100 + 100 already exceeds 200, so the filler gets 0.
TEST(GridHelpers, SpreadColumnWidthsAreSharesOfTheWidthLessSixteen)
{
    struct Case {
        int width;
        std::vector<double> shares;
        std::vector<int> widths;  // -1: left as it was (64)
    };
    const Case cases[] = {
        {516, {0, 0.5, -1}, {0, 250, 250}},
        {516, {-1, 0.5, 0.25}, {-1, 250, 125}},       // a filler at column 0 is left alone
        {216, {0.06, 0.5, 0.5, -1}, {12, 100, 100, 0}},  // never below nothing
        {416, {0.1, -1, 0.3}, {40, 240, 120}},
    };
    for (const Case& c : cases) {
        CSpreadGrid g;
        SSSetMaxCols(&g, int(c.shares.size()));
        SSSetColWidthInPixels(&g, 0, 64);
        SetGridColWidths(&g, c.width, int(c.shares.size()), c.shares.data());
        for (std::size_t i = 0; i < c.widths.size(); ++i)
            EXPECT_EQ(SSGetColWidthInPixels(&g, int(i)), c.widths[i] < 0 ? 64 : c.widths[i])
                << c.width << " column " << i;
    }
    CSpreadGrid g;
    SSSetMaxCols(&g, 2);
    const double shares[] = {0.5, -1, 0.2};
    // The last argument replaces the 16: 110 - 10 leaves 100, the shares take 50 and 20, and the
    // filler gets 30.
    SetGridColWidthsEx(&g, 110, 3, shares, 10);
    EXPECT_EQ(SSGetColWidthInPixels(&g, 1), 30);
}

// The filler gets the rest less 2, so 500 - 150 gives 348, and 17 less again when the rows do not
// fit the height. Rows and size are therefore set before the widths.
TEST(GridHelpers, CGridFillerLeavesRoomForAScrollBarAndKeepsEighty)
{
    struct Case {
        int width;
        int rows;
        int height;
        std::vector<double> shares;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {500, 5, 400, {0.3, -1}, {150, 348}},   // all rows fit
        {500, 40, 400, {0.3, -1}, {150, 331}},  // a scroll bar shows
        {300, 5, 400, {0.8, -1}, {240, 80}},    // never narrower than 80
        {1000, 5, 400, {0.29, -1}, {290, 708}}, // 0.29 is 29 per cent
    };
    for (const Case& c : cases) {
        C_Grid g;
        g.SetCols(int(c.shares.size()));
        g.SetRows(c.rows);
        InitGridStyle(&g);
        g.resize(c.width, c.height);
        SetCGridColWidths(&g, c.width, int(c.shares.size()), c.shares.data());
        for (std::size_t i = 0; i < c.widths.size(); ++i)
            EXPECT_EQ(g.Column(int(i)).Width(), c.widths[i]) << c.width << " column " << i;
    }
}

TEST(GridHelpers, CellTextsLoseTrailingBlanksAndNullGridsDoNothing)
{
    CSpreadGrid g;
    SSSetMaxCols(&g, 2);
    SSSetMaxRows(&g, 2);
    SSSetText(&g, 1, 1, "abc   ");
    SSSetCellTag(&g, 2, 1, "tag \t");
    EXPECT_EQ(GetGridCellText(&g, 1, 1), "abc");
    EXPECT_EQ(GetGridCellTag(&g, 2, 1), "tag");
    EXPECT_EQ(GetGridCellText(&g, 2, 2), "");
    C_Grid c;
    c.SetCols(2);
    c.SetRows(3);
    c.Cell(1, 1).SetText(" x  ");
    EXPECT_EQ(GetCGridCellText(&c, 1, 1), " x");
    const double shares[] = {0.5};
    // These calls have no result to compare; the test passes them if they return without touching
    // the null grid.
    InitGrid(nullptr, true, true);
    InitGridStyle(nullptr);
    SetGridColWidths(nullptr, 100, 1, shares);
    SetGridColWidthsEx(nullptr, 100, 1, shares, 4);
    SetGridHeaderFont(nullptr, 0, 0, 0);
    SetGridFont(nullptr, 1, 1, 0, 0);
    EXPECT_EQ(GetGridCellText(nullptr, 1, 1), "");
}

TEST(GridHelpers, InitGridGivesTheStandardLook)
{
    CSpreadGrid g;
    SSSetMaxCols(&g, 3);
    SSSetMaxRows(&g, 3);
    InitGrid(&g, true, true);
    // Both start at 0, which is none of the expected colours, so a first call that stored nothing
    // would be noticed.
    COLORREF back = 0;
    COLORREF fore = 0;
    SSGetColor(&g, 2, 2, &back, &fore);
    EXPECT_EQ(back, 0xFFFFFFu);
    // A COLORREF holds blue, green, red from the high byte down, so this is red 0x28, green 0x37,
    // blue 0x64.
    EXPECT_EQ(fore, 0x643728u);
    SSGetColor(&g, 2, 1, &back, &fore);  // the totals row
    EXPECT_EQ(back, 0xF0F0F0u);
    EXPECT_EQ(fore, 0xA50000u);
    SSGetColor(&g, 2, 0, &back, &fore);  // the header
    EXPECT_EQ(back, 0xF0F0F0u);
    EXPECT_EQ(fore, 0x643728u);
    EXPECT_EQ(g.model().font(g.modelRow(1), 2)->weight(), QFont::DemiBold);
    EXPECT_TRUE(g.view().look().rowMode);
    EXPECT_TRUE(g.view().look().textTips);
    EXPECT_EQ(g.view().look().scrollBack, 0xFFF0E6u);
}
