/*
 * Makes recoloured copies of an icon by passing each pixel's colour through a rule, leaving the
 * caller's image untouched.
 */
#include "MenuIconVariants.h"

#include "MenuColors.h"

namespace MenuIconVariants {

namespace {

// Runs the rule over the colour of every pixel of a straight-alpha copy.
template <typename Rule>
QImage MapPixels(const QImage& icon, Rule rule)
{
    // Straight alpha keeps the channels independent of it; in a premultiplied format a new colour
    // could exceed its pixel's alpha.
    QImage out = icon.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb px = line[x];
            const COLORREF c = rule(SkinColor::Rgb(qRed(px), qGreen(px), qBlue(px)));
            line[x] = qRgba(SkinColor::Red(c), SkinColor::Green(c), SkinColor::Blue(c), qAlpha(px));
        }
    }
    return out;
}

}  // namespace

QImage Darkened(const QImage& icon)
{
    return MapPixels(icon, [](COLORREF c) { return MenuColors::DarkenColor(50, c); });
}

QImage Grayed(const QImage& icon)
{
    const COLORREF bar = MenuColors::GetMenuBarColor();
    return MapPixels(icon, [bar](COLORREF c) {
        // Black becomes 100 after lightening, then 86 + 34 = 120 against a bar of 240; white ends
        // at 219 + 34 = 253.
        return MenuColors::MixColor86(MenuColors::LightenColor(100, MenuColors::GrayColor(c)), bar);
    });
}

QImage Silhouette(const QImage& icon, COLORREF color)
{
    return MapPixels(icon, [color](COLORREF) { return color; });
}

}  // namespace MenuIconVariants
