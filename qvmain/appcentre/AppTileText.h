#pragma once
#include <QColor>
#include <QString>

class CAppInfo;

// What a tile of the application centre writes for its record: the price
// with its colour, the rating value and the lit stars.
namespace AppTileText {

struct Price {
    QString text;
    QColor color;
};

// "35元/年" for a paid application (the whole yuan), "免费" below a cent;
// the two applications that are charged otherwise have texts of their own.
[[nodiscard]] Price PriceOf(const CAppInfo& record);
// The rating on the 0-10 scale as "%2.1f" (a value above 10 counts in
// tenths).
[[nodiscard]] QString RatingText(float rating);
// How many of the five stars are lit: star i when the rating reaches
// 2 * (i + 1), and none below 2.
[[nodiscard]] int LitStars(float rating);

}  // namespace AppTileText
