#pragma once
#include "SkinColor.h"

// The colour arithmetic of the menus and the colours derived from the
// desktop's colour scheme. The scheme is a fixed table (the standard
// Windows 7 colours the menus were drawn against), so a menu looks the same
// on every Linux desktop whatever its theme. Every rule works on the three
// channels apart, rounding as MulDiv does (half away from zero).
namespace MenuColors {

// The desktop values the menu colours start from.
struct SystemColors {
    COLORREF window = 0xFFFFFF;
    COLORREF windowText = 0x000000;
    COLORREF menu = 0xF0F0F0;
    COLORREF menuText = 0x000000;
    COLORREF menuBar = 0xF0F0F0;
    COLORREF highlight = 0xFF9933;  // RGB(51, 153, 255)
    COLORREF highlightText = 0xFFFFFF;
    COLORREF grayText = 0x6D6D6D;
    COLORREF buttonFace = 0xF0F0F0;
    COLORREF buttonText = 0x000000;
    COLORREF buttonShadow = 0xA0A0A0;
    COLORREF buttonHighlight = 0xFFFFFF;
    COLORREF activeCaption = 0xD1B499;  // RGB(153, 180, 209)
    COLORREF captionText = 0x000000;
    int menuHeight = 20;     // height of a menu line
    int menuCheckWidth = 13;  // width of a check mark cell
    // Windows XP or later: the only version class the rules still meet.
    int osType = 7;
    int screenColors = 64000;  // more than 256
    bool flatMenus = false;
    bool themeActive = true;
    bool highContrast = false;

    // The table every menu uses.
    [[nodiscard]] static const SystemColors& Fixed();
};

// a × b / c rounded half away from zero; -1 for c = 0.
[[nodiscard]] int MulDiv(int a, int b, int c);

[[nodiscard]] COLORREF DarkenColor(int n, COLORREF c);
[[nodiscard]] COLORREF LightenColor(int n, COLORREF c);
// 86 % of a and 14 % of b.
[[nodiscard]] COLORREF MixColor86(COLORREF a, COLORREF b);
// 70 % of a and 30 % of b, capped at 255.
[[nodiscard]] COLORREF MixColor70(COLORREF a, COLORREF b);
[[nodiscard]] COLORREF GrayColor(COLORREF c);
[[nodiscard]] COLORREF DarkShadeColor(COLORREF c);

using Sys = SystemColors;
[[nodiscard]] COLORREF GetSelectionColor(const Sys& sys = Sys::Fixed());
[[nodiscard]] COLORREF GetMenuColor(const Sys& sys = Sys::Fixed());
[[nodiscard]] COLORREF GetMenuBarColor(const Sys& sys = Sys::Fixed());
[[nodiscard]] COLORREF GetIconColumnColor(const Sys& sys = Sys::Fixed());

}  // namespace MenuColors
