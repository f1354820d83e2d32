/*
 * Converts amounts between decimal text and whole cents.
 */
#include "SmsMoney.h"

#include <cmath>

bool SmsMoney::ParseCents(const QString& text, qint64& cents)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Text such as "inf" converts without an error; the bound keeps the cents within qint64.
    if (!ok || !std::isfinite(value) || std::fabs(value) > 1e12)
        return false;
    cents = qint64(std::llround(value * 100.0));
    return true;
}

QString SmsMoney::Yuan(qint64 cents)
{
    const qint64 whole = cents / 100;
    const qint64 part = std::llabs(cents % 100);
    // Division drops the sign of -30 cents (whole 0), so it is added here; -150 keeps it in -1.
    const QString sign = cents < 0 && whole == 0 ? QStringLiteral("-") : QString();
    return QStringLiteral("%1%2.%3元").arg(sign).arg(whole).arg(part, 2, 10, QLatin1Char('0'));
}
