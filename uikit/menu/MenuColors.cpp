/*
 * Computes menu colours from a scheme table with integer arithmetic. The shading and mixing rules
 * split a COLORREF into its channels, run a rule on each and pack the bytes again, while the Get
 * functions pick a scheme entry or feed entries through those rules. A COLORREF holds red in its
 * low byte, so 0xFF9933 is red 51, green 153, blue 255.
 */
#include "MenuColors.h"

#include <QtGlobal>

namespace MenuColors {

namespace {

using SkinColor::Blue;
using SkinColor::Green;
using SkinColor::Red;

// Applies a rule to each channel; every result is kept as one byte.
template <typename Rule>
COLORREF PerChannel(COLORREF c, Rule rule)
{
    return SkinColor::Rgb(rule(Red(c)) & 0xFF, rule(Green(c)) & 0xFF, rule(Blue(c)) & 0xFF);
}

template <typename Rule>
COLORREF PerChannel2(COLORREF a, COLORREF b, Rule rule)
{
    return SkinColor::Rgb(rule(Red(a), Red(b)) & 0xFF, rule(Green(a), Green(b)) & 0xFF,
                          rule(Blue(a), Blue(b)) & 0xFF);
}

}  // namespace

const SystemColors& SystemColors::Fixed()
{
    static const SystemColors table;
    return table;
}

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    qint64 p = qint64(a) * b;
    qint64 q = c;
    if (q < 0) {
        p = -p;
        q = -q;
    }
    // Halves go away from zero on both sides: 5 / 2 gives (5 + 1) / 2 = 3, while -5 / 2 is negated
    // first and gives -3. The 64-bit product keeps a × b from overflowing.
    const qint64 r = p >= 0 ? (p + q / 2) / q : -((-p + q / 2) / q);
    // A result beyond the int range is also reported as -1.
    return (r > 2147483647 || r < -2147483647) ? -1 : int(r);
}

COLORREF DarkenColor(int n, COLORREF c)
{
    return PerChannel(c, [n](int ch) { return MulDiv(ch, 255 - n, 255); });
}

COLORREF LightenColor(int n, COLORREF c)
{
    return PerChannel(c, [n](int ch) { return ch + MulDiv(255 - ch, n, 255); });
}

COLORREF MixColor86(COLORREF a, COLORREF b)
{
    return PerChannel2(a, b, [](int x, int y) { return MulDiv(86, x, 100) + MulDiv(14, y, 100); });
}

COLORREF MixColor70(COLORREF a, COLORREF b)
{
    // Rounding both parts up can pass 255: for 255 and 255 the sum is 179 + 77 = 256, which the
    // byte mask would turn into 0 without the cap.
    return PerChannel2(a, b, [](int x, int y) { return qMin(255, MulDiv(7, x, 10) + MulDiv(3, y, 10)); });
}

COLORREF GrayColor(COLORREF c)
{
    const int v = (Red(c) + Green(c) + Blue(c)) / 3;
    return SkinColor::Rgb(v, v, v);
}

COLORREF DarkShadeColor(COLORREF c)
{
    return SkinColor::Rgb(MulDiv(Red(c), 7, 10) & 0xFF, MulDiv(Green(c), 7, 10) & 0xFF,
                          MulDiv(Blue(c) + 55, 7, 10) & 0xFF);
}

COLORREF GetSelectionColor(const Sys& sys)
{
    if (sys.highContrast)
        return sys.highlight;
    if (sys.screenColors <= 256)
        return sys.window;
    return MixColor70(sys.window, sys.highlight);
}

COLORREF GetMenuColor(const Sys& sys)
{
    return sys.osType == 7 && sys.flatMenus ? sys.menuBar : sys.menu;
}

COLORREF GetMenuBarColor(const Sys& sys)
{
    return sys.osType == 7 && (sys.flatMenus || sys.themeActive) ? sys.menuBar : sys.menu;
}

COLORREF GetIconColumnColor(const Sys& sys)
{
    if (sys.osType == 2 || sys.osType == 5)
        return sys.menu;
    // On a true-colour screen the nearest colour is the colour itself.
    const COLORREF c = MixColor70(DarkenColor(10, sys.window), sys.activeCaption);
    // With the fixed table c is 0xEBE2DA, which matches no case and is returned as it is.
    switch (c) {
    case 0xF0C5AC:
        return 0xF5C2A3;
    case 0xE6E6E6:
        return 0xE5D7D7;
    case 0xCCDCD6:
        return 0xAADADA;
    default:
        return c;
    }
}

}  // namespace MenuColors
