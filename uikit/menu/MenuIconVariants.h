#pragma once
#include "SkinColor.h"

#include <QImage>

// The copies of a menu icon the menus draw: the darkened copy of an item at
// rest, the greyed copy of a disabled item, and the one-colour silhouette
// under a selected item's icon. Pixels are changed one by one; the alpha
// (the icon's mask) stays as it is.
namespace MenuIconVariants {

// Every pixel darkened by 50.
[[nodiscard]] QImage Darkened(const QImage& icon);
// Every pixel greyed, lightened by 100 and mixed 86/14 with the menu-bar
// colour.
[[nodiscard]] QImage Grayed(const QImage& icon);
// Every visible pixel in one colour.
[[nodiscard]] QImage Silhouette(const QImage& icon, COLORREF color);

}  // namespace MenuIconVariants
