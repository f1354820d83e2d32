#pragma once
#include <QImage>
#include <QString>

class CAppInfo;

// The 48-pixel tile icons of the home page. A record's own picture (a PNG
// with alpha, or a bitmap keyed magenta) wins; a record whose icon file is
// missing gets a drawn one: a coloured rounded tile with a white sign for
// the function, or the first character of its name for an unknown one.
namespace FunIconPainter {

inline constexpr int kIconSize = 48;

// The icon as an ARGB picture of 48 x 48 pixels.
[[nodiscard]] QImage Icon(const CAppInfo& record);
// The drawn icon of a function code ("F1030") and name.
[[nodiscard]] QImage Drawn(const QString& funcCode, const QString& name);
// The same icon faded to grey (a function not available yet).
[[nodiscard]] QImage Greyed(const QImage& icon);

}  // namespace FunIconPainter
