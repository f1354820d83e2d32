/*
 * Shrinks a copy of a font, rounding pixel sizes down to 1 at least: 14 px at 8/12 gives 9.
 */
#include "FontFit.h"

#include <algorithm>
#include <cmath>

namespace FontFit {

QFont Scaled(const QFont& font, double fraction)
{
    QFont f = font;
    if (font.pixelSize() > 0)
        f.setPixelSize(std::max(1, int(std::floor(font.pixelSize() * fraction))));
    else
        f.setPointSizeF(font.pointSizeF() * fraction);
    return f;
}

}  // namespace FontFit
