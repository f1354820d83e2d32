#pragma once
#include <QString>

#include <charconv>
#include <cmath>
#include <system_error>

// Money, prices and quantities. Stored values carry eight decimals ("%.08lf");
// every rounding goes through Round (half away from zero) and every "is it
// zero" through IsZero, so no business rule compares doubles for equality.
namespace Money {

inline constexpr int kStoredDecimals = 8;

// Half away from zero at the given number of decimals. The nudge keeps a
// value such as 1.005, stored in binary just below its decimal, rounding up
// as the decimal text says. Values too large to carry the decimals are
// returned as they are.
[[nodiscard]] inline double Round(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4.5e15)
        return value;
    // A few units in the last place: enough for 1.005, far below half a unit
    // of the last decimal at any size the stored values reach.
    const double nudge = std::copysign(std::fabs(scaled) * 8 * 2.220446049250313e-16, scaled);
    const double rounded = std::round(scaled + nudge) / scale;
    return rounded == 0.0 ? 0.0 : rounded;  // no "-0.00000000"
}

// The value as it is stored: rounded to eight decimals.
[[nodiscard]] inline double Stored(double value) { return Round(value, kStoredDecimals); }

// True when the value is zero in its stored form (prints as 0.00000000).
[[nodiscard]] inline bool IsZero(double value) { return std::fabs(value) < 0.5e-8; }

// "%.08lf" of the stored value.
[[nodiscard]] inline QString Text8(double value)
{
    return QString::number(Stored(value), 'f', kStoredDecimals);
}

// A number typed or stored as text: an empty or non-numeric text counts as 0.
// Leading and trailing blanks are allowed.
[[nodiscard]] inline double FromText(const QString& text)
{
    // The plain decimals the lists read by the thousand ("-12.50") skip the
    // general parse; both round correctly, so the value is the same.
    if (text.size() > 0 && text.size() < 40) {
        char buffer[40];
        const QChar* c = text.constData();
        const qsizetype n = text.size();
        bool plain = true;
        int dots = 0;
        for (qsizetype i = 0; i < n && plain; ++i) {
            const char16_t u = c[i].unicode();
            if (u == u'.')
                ++dots;
            plain = (u >= u'0' && u <= u'9') || u == u'.' || (u == u'-' && i == 0);
            buffer[i] = static_cast<char>(u);
        }
        if (plain && dots <= 1) {
            double v = 0.0;
            const auto [end, error] = std::from_chars(buffer, buffer + n, v);
            if (error == std::errc() && end == buffer + n)
                return std::isfinite(v) ? v : 0.0;
        }
    }
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

}  // namespace Money
