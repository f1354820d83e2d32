/*
 * Checks a money pattern once and then reprints decimal texts by it, working on strings of digits
 * throughout. setPattern() leaves a grouping flag and a decimal count that apply() reads; until a
 * pattern has been accepted, apply() returns its input unchanged.
 */
#include "MoneyFormat.h"

#include <QRegularExpression>

bool MoneyFormat::setPattern(const QString& pattern)
{
    static const QRegularExpression form(QStringLiteral("^[#0,]*0(\\.0{0,8})?$"));
    if (!form.match(pattern).hasMatch())
        return false;
    m_pattern = pattern;
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    m_grouping = pattern.left(point < 0 ? pattern.size() : point).contains(QLatin1Char(','));
    m_decimals = point < 0 ? 0 : int(pattern.size() - point - 1);
    return true;
}

QString MoneyFormat::apply(const QString& value) const
{
    static const QRegularExpression bare(QStringLiteral("^(-?)(\\d{1,30})(?:\\.(\\d{1,30}))?$"));
    const auto m = bare.match(value);
    if (!isSet() || !m.hasMatch())
        return value;
    // Rounded on the decimal digits (half away from zero), never through a
    // double: a money text keeps every digit it has.
    QString whole = m.captured(2);
    QString frac = m.captured(3);
    // The first dropped digit decides the rounding: at two decimals, "9.995" has a 5 there and
    // rounds up.
    const bool roundUp = frac.size() > m_decimals && frac[m_decimals] >= QLatin1Char('5');
    frac = frac.left(m_decimals).leftJustified(m_decimals, QLatin1Char('0'));
    QString digits = whole + frac;
    if (roundUp) {
        qsizetype i = digits.size() - 1;
        // The carry turns trailing nines into zeros: "999" becomes "000", then "1000", which is
        // split again into "10" and "00".
        for (; i >= 0 && digits[i] == QLatin1Char('9'); --i)
            digits[i] = QLatin1Char('0');
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
        else
            digits[i] = QChar(digits[i].unicode() + 1);
    }
    whole = digits.left(digits.size() - m_decimals);
    frac = digits.right(m_decimals);
    while (whole.size() > 1 && whole[0] == QLatin1Char('0'))
        whole.remove(0, 1);
    if (m_grouping)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char(','));
    // Tested after rounding, so "-0.004" at two decimals prints "0.00" without a minus sign.
    const bool zero = !digits.contains(QRegularExpression(QStringLiteral("[1-9]")));
    QString out = (m.captured(1).isEmpty() || zero ? QString() : QStringLiteral("-")) + whole;
    if (m_decimals > 0)
        out += QLatin1Char('.') + frac;
    return out;
}
