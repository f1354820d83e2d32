#pragma once
#include <QFont>
#include <QString>

// The one place where the font faces the skin rules name ("宋体",
// "楷体_GB2312", "Arial" …) become installed fonts (Noto CJK from Debian).
namespace SkinFont {

// The installed family for a face name; unknown faces are kept as they are
// (the font mapper then substitutes).
[[nodiscard]] QString Family(const QString& face);

// A font as a window font record describes it: height in pixels (the cell
// height when positive, the character height when negative; 0 = 12), weight
// 100..900 (0 = normal), underline.
[[nodiscard]] QFont Make(const QString& face, int height, int weight = 0, bool underline = false);

// A font of tenths of a point ("9 point Arial" = PointFont("Arial", 90)).
[[nodiscard]] QFont PointFont(const QString& face, int tenthsOfPoint);

// The controls' default: 12 pixels "宋体", normal weight.
[[nodiscard]] QFont Default();

}  // namespace SkinFont
