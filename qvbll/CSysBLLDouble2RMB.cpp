// An amount in Chinese capital numerals, as printed on the bills.
#include "CSysBLL.h"

#include "Money.h"

#include <array>
#include <cmath>

namespace {

constexpr std::array<const char16_t*, 10> kDigits{u"零", u"壹", u"贰", u"叁", u"肆",
                                                  u"伍", u"陆", u"柒", u"捌", u"玖"};
// By position counted from the fen digit.
constexpr std::array<const char16_t*, 19> kUnits{u"分",   u"角",   u"元",   u"拾",   u"佰",   u"仟",   u"万",
                                                 u"拾万", u"佰万", u"仟万", u"亿",   u"拾亿", u"佰亿", u"仟亿",
                                                 u"万亿", u"拾万亿", u"佰万亿", u"仟万亿", u"万万亿"};

QString TooLarge() { return QStringLiteral("数值过大，不能转换"); }

// The unit of a non-zero digit: below a level already written (万, 亿 or
// 万亿) only its first character, so 壹拾贰万 and not 壹拾万贰万.
QString UnitText(int position, const QString& soFar)
{
    const QString unit = QString::fromUtf16(kUnits[size_t(position)]);
    const bool underWan = position >= 7 && position <= 9 && soFar.contains(u'万');
    const bool underYi = position >= 11 && position <= 13 && soFar.contains(u'亿');
    const bool underWanYi = position >= 15 && soFar.contains(QStringLiteral("万亿"));
    return underWan || underYi || underWanYi ? unit.left(1) : unit;
}

}  // namespace

QString CSysBLL::Double2RMB(double amount)
{
    if (!std::isfinite(amount))
        return TooLarge();
    const bool negative = amount < 0;
    // Whole fen, halves away from zero. Money::Round's nudge would outgrow a
    // tenth of a fen above 10^9 yuan, where no bill total carries a binary
    // fraction worth nudging.
    const double magnitude = std::fabs(amount);
    const double fen = magnitude < 1e9 ? std::round(Money::Round(magnitude, 2) * 100.0) : std::round(magnitude * 100.0);
    const QString digits = QString::number(fen, 'f', 0);
    // An amount that rounds to no fen at all is zero money.
    if (digits == QLatin1String("0"))
        return QStringLiteral("零元整");
    if (digits.size() > qsizetype(kUnits.size()))
        return TooLarge();

    QString text;
    const qsizetype count = digits.size();
    const auto digitAt = [&](qsizetype position) { return digits[count - 1 - position].unicode() - u'0'; };
    for (qsizetype position = 0; position < count; ++position) {
        const int digit = digitAt(position);
        if (digit != 0) {
            text.prepend(UnitText(int(position), text));
            text.prepend(QString::fromUtf16(kDigits[size_t(digit)]));
            continue;
        }
        if (position == 2)
            text.prepend(digitAt(1) == 0 ? QStringLiteral("元") : QStringLiteral("元零"));
        if (!text.isEmpty() && !text.startsWith(u'零') && !text.startsWith(u'元'))
            text.prepend(u'零');
    }
    if (text.endsWith(u'元'))
        text += u'整';
    if (negative)
        text.prepend(u'负');
    return text;
}
