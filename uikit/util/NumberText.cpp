#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <system_error>

void StripCurrencySign(QString& text)
{
    text.remove(QLatin1Char(','));
    text.remove(QLatin1Char('$'));
    text.remove(QChar(0xFFE5));
}

int ParseMoney(QString& text, double& value)
{
    StripCurrencySign(text);
    value = text.isEmpty() ? 0.0 : StringToDouble(text);
    return 1;
}

QString FormatDecimal(double value, int decimals)
{
    decimals = decimals < 0 ? 0 : decimals;
    // Lists format several numbers a row by the ten thousand: to_chars gives
    // the digits of QString::asprintf's "%.*f" without its format parsing.
    // They differ only where the value is exactly halfway at the last
    // decimal (to_chars rounds to even, asprintf away from zero), which a
    // value is when it times 2^(decimals + 1) is an odd whole number, and in
    // the sign of a zero, which asprintf leaves out.
    if (decimals <= 40 && std::isfinite(value)) {
        const double twice = std::ldexp(value, decimals + 1);
        const auto whole = std::fabs(twice) < 9007199254740992.0 ? static_cast<long long>(twice) : 0;
        const bool halfway = double(whole) == twice && (whole & 1) != 0;
        char buffer[384];
        if (!halfway) {
            const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value == 0.0 ? 0.0 : value,
                                                    std::chars_format::fixed, decimals);
            if (error == std::errc())
                return QString::fromLatin1(buffer, end - buffer);
        }
    }
    return QString::asprintf("%0.*f", decimals, value);
}

double StringToDouble(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // from_chars reads a sign of its own; one has been taken already.
    if (p < end && (*p == '+' || *p == '-'))
        return 0.0;
    double value = 0.0;
    const auto r = std::from_chars(p, end, value, std::chars_format::general);
    if (r.ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}
