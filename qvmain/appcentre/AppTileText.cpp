/*
 * Turns an application record's price and rating into the text, colour and star count that its
 * tile draws.
 */
#include "AppTileText.h"

#include "CAppInfo.h"

namespace AppTileText {

namespace {
const QColor kCharged(255, 120, 10);
const QColor kFree(3, 158, 0);
}  // namespace

Price PriceOf(const CAppInfo& record)
{
    if (record.Price >= 0.01F) {
        if (record.FuncName == QStringLiteral("淘宝数据同步"))
            return {QStringLiteral("收费"), kCharged};
        // The cast drops the fraction: 35.9 shows as 35.
        return {QString::number(static_cast<qint64>(record.Price)) + QStringLiteral("元/年"), kCharged};
    }
    if (record.FuncName == QStringLiteral("短信群发"))
        return {QStringLiteral("8 分/条"), kCharged};
    return {QStringLiteral("免费"), kFree};
}

QString RatingText(float rating)
{
    // 85 becomes 8.5, while 8.5 stays as it is.
    const double value = rating > 10.0F ? rating / 10.0 : double(rating);
    return QString::asprintf("%2.1f", value);
}

int LitStars(float rating)
{
    if (rating < 2.0F)
        return 0;
    int lit = 0;
    // A rating of 7 reaches 2, 4 and 6 but not 8, so three stars are lit.
    for (int i = 0; i < 5; ++i)
        if (rating >= 2.0F * float(i + 1))
            ++lit;
    return lit;
}

}  // namespace AppTileText
