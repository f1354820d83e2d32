/*
 * Pins the arithmetic behind the menu colours from the bottom up: the rounding division, the
 * mixing rules with worked results, then the colours derived from a Sys. COLORREF keeps red in its
 * lowest byte, so 0x0000FF is red. The derived-colour tests copy Sys::Fixed() and alter the copy,
 * which leaves the shared table as it was.
 */
#include "MenuColors.h"

#include <gtest/gtest.h>

using namespace MenuColors;

namespace {

TEST(MenuColorsTest, MulDivRoundsHalfAwayFromZero)
{
    struct Case {
        int a, b, c, expect;
    };
    // 7 * 245 / 10 is 171.5 and gives 172, while 3 * 51 / 10 is 15.3 and gives 15. A zero divisor
    // answers -1, and two negative factors cancel: 5 * -3 / -2 is 7.5, so 8.
    for (const Case& t : {Case{7, 245, 10, 172}, Case{-7, 245, 10, -172}, Case{3, 255, 10, 77}, Case{3, 51, 10, 15},
                          Case{240, 127, 255, 120}, Case{255, 127, 255, 127}, Case{1, 1, 0, -1}, Case{5, -3, -2, 8}}) {
        SCOPED_TRACE(testing::Message() << t.a << " * " << t.b << " / " << t.c);
        EXPECT_EQ(MulDiv(t.a, t.b, t.c), t.expect);
    }
}

TEST(MenuColorsTest, TheRulesGiveTheirWorkedResults)
{
    struct Case {
        const char* rule;
        COLORREF result;
        COLORREF expect;
    };
    // DarkenColor(50, 0x0080FF) shows the channels scaled separately: 255 becomes 205 (0xCD), 128
    // becomes 103 (0x67), and 0 stays 0.
    const Case cases[] = {
        // 179 + 77 on each channel, capped at 255.
        {"MixColor70 white white", MixColor70(0xFFFFFF, 0xFFFFFF), 0xFFFFFF},
        {"MixColor86 window menu", MixColor86(0xFFFFFF, 0xF0F0F0), 0xFDFDFD},
        {"MixColor86 menu window", MixColor86(0xF0F0F0, 0xFFFFFF), 0xF2F2F2},
        {"DarkenColor 128 menu", DarkenColor(128, 0xF0F0F0), 0x787878},
        {"DarkenColor 15 window", DarkenColor(15, 0xFFFFFF), 0xF0F0F0},
        {"DarkenColor 50 per channel", DarkenColor(50, 0x0080FF), 0x0067CD},
        {"LightenColor 100 black", LightenColor(100, 0x000000), 0x646464},
        {"GrayColor", GrayColor(0x0000FF), 0x555555},
        {"DarkShadeColor of the selection", DarkShadeColor(0xFFE1C2), 0xD99E88},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(c.result, c.expect) << std::hex << c.result;
    }
}

TEST(MenuColorsTest, DerivedColoursFollowTheFixedTable)
{
    const Sys& fixed = Sys::Fixed();
    EXPECT_EQ(GetSelectionColor(fixed), 0xFFE1C2u);
    EXPECT_EQ(GetMenuColor(fixed), fixed.menu);
    EXPECT_EQ(GetMenuBarColor(fixed), fixed.menuBar);
    EXPECT_EQ(GetIconColumnColor(fixed), 0xEBE2DAu);

    Sys lowColour = fixed;
    lowColour.screenColors = 256;
    EXPECT_EQ(GetSelectionColor(lowColour), fixed.window);
    Sys contrast = fixed;
    contrast.highContrast = true;
    EXPECT_EQ(GetSelectionColor(contrast), fixed.highlight);
    Sys flat = fixed;
    flat.flatMenus = true;
    flat.menuBar = 0xEEEEEE;
    EXPECT_EQ(GetMenuColor(flat), 0xEEEEEEu);
}

TEST(MenuColorsTest, IconColumnReplacesThreeKnownMixes)
{
    struct Case {
        const char* name;
        COLORREF window;
        COLORREF caption;
        int osType;
        COLORREF expect;
    };
    const Case cases[] = {
        // 172 + 58 = 230 on each channel: 0xE6E6E6 becomes 0xE5D7D7.
        {"grey mix", 0xFFFFFF, 0xC1C1C1, 7, 0xE5D7D7},
        {"other mix kept", 0xFFFFFF, 0x000000, 7, 0xACACAC},
        {"Windows 95 takes the menu colour", 0xFFFFFF, 0xC1C1C1, 2, 0xF0F0F0},
        {"NT 4 takes the menu colour", 0xFFFFFF, 0xC1C1C1, 5, 0xF0F0F0},
    };
    // The "other mix" row has a black caption, which adds nothing to the 172, so 0xACACAC comes
    // through unreplaced.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sys sys = Sys::Fixed();
        sys.window = c.window;
        sys.activeCaption = c.caption;
        sys.osType = c.osType;
        EXPECT_EQ(GetIconColumnColor(sys), c.expect);
    }
}

}  // namespace
