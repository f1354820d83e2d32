#pragma once
#include <QColor>

#include <cstdint>

// Colours as the skin rules give them: 0x00BBGGRR (red in the low byte).
using COLORREF = std::uint32_t;

namespace SkinColor {

// The key colour of skin pictures: pixels of it are transparent.
inline constexpr COLORREF kMagenta = 0xFF00FF;
inline constexpr COLORREF kBlack = 0x000000;
// Text, border and hover border of the skinned controls.
inline constexpr COLORREF kText = 0x643728;
inline constexpr COLORREF kBorder = 0xB2B2B2;
inline constexpr COLORREF kHoverBorder = 0xFFC757;
// Background of the skinned pop-ups.
inline constexpr COLORREF kDialogBack = 0xFFFCF7;
// The button face and 3-D shadow of the classic desktop scheme, used where
// the look is given in those terms.
inline constexpr COLORREF kButtonFace = 0xF0F0F0;
inline constexpr COLORREF kDarkShadow = 0x696969;

[[nodiscard]] constexpr COLORREF Rgb(int r, int g, int b)
{
    return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}
[[nodiscard]] constexpr int Red(COLORREF c) { return int(c & 0xFF); }
[[nodiscard]] constexpr int Green(COLORREF c) { return int((c >> 8) & 0xFF); }
[[nodiscard]] constexpr int Blue(COLORREF c) { return int((c >> 16) & 0xFF); }

[[nodiscard]] inline QColor ToQColor(COLORREF c) { return QColor(Red(c), Green(c), Blue(c)); }
[[nodiscard]] inline COLORREF FromQColor(const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); }
// The same colour as a QImage pixel (0xAARRGGBB, opaque).
[[nodiscard]] constexpr std::uint32_t ToPixel(COLORREF c)
{
    return 0xFF000000u | (std::uint32_t(Red(c)) << 16) | (std::uint32_t(Green(c)) << 8) | std::uint32_t(Blue(c));
}

}  // namespace SkinColor
