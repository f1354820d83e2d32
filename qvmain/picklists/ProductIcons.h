#pragma once
#include <QIcon>

// The 16 x 16 marks of the product pick list's rows: a shop's own product
// (a filled carton) and a product of the industry product library (an
// outlined carton).
namespace ProductIcons {

inline constexpr int kCatalogue = 0;
inline constexpr int kLocal = 1;

// The mark of an icon index, drawn anew (a list keeps its two); other
// indexes give the catalogue mark.
[[nodiscard]] QIcon Icon(int index);

}  // namespace ProductIcons
