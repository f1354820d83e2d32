#pragma once
#include <QFont>
#include <optional>

// The smaller fonts a text too wide for its room may take, shared by the
// grid's cells and the printed notes so both shrink a text alike: a twelfth
// less each step, down to two thirds of the size, below which it is hard to
// read (12 px goes to 11, 10, 9, 8).
namespace FontFit {

// The font at a fraction of its size, in the unit the font was given in.
[[nodiscard]] QFont Scaled(const QFont& font, double fraction);

// The largest of the smaller fonts for which `fits(font)` holds; none when
// the text does not fit even at two thirds. The font itself is not tried.
template <class Fits>
[[nodiscard]] std::optional<QFont> Smaller(const QFont& font, Fits&& fits)
{
    for (int step = 11; step >= 8; --step) {
        QFont smaller = Scaled(font, step / 12.0);
        if (fits(smaller))
            return smaller;
    }
    return std::nullopt;
}

}  // namespace FontFit
