/*
 * Turns stored print values into the text that is printed. PrintValueText picks the format by the
 * row's type, and FormatPrintNumber applies it.
 */
#include "PrintValueText.h"

#include <cstdio>

QString FormatPrintNumber(const QString& format, double value)
{
    // The format texts come from the program's own settings ("%.0Nf"), never
    // from the data; anything else prints the plain number.
    const QByteArray f = format.toLatin1();
    const bool safe = f.size() >= 3 && f.size() <= 8 && f.startsWith('%') && f.endsWith('f') &&
                      f.count('%') == 1;
    if (!safe)
        return QString::number(value, 'f', 2);
    // The largest double has 309 digits before the point, so two decimals fit; snprintf cuts
    // longer output to the buffer.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, f.constData(), value);
    return QString::fromLatin1(buffer);
}

QString PrintValueText(const PrintValueRow& row, const PrintNumberFormats& formats, bool moneyAsFour)
{
    if (row.type == QLatin1String("varchar"))
        return row.value;
    // Empty or unreadable text becomes 0 and prints as "0.00" with "%.02f".
    const double number = row.value.trimmed().toDouble();
    if (row.type == QLatin1String("varCountfloat"))
        return FormatPrintNumber(formats.count, number);
    if (row.type == QLatin1String("varPricefloat"))
        return FormatPrintNumber(formats.price, number);
    // With moneyAsFour, 12.5 prints as "12.5000" whatever the money format says.
    if (row.type == QLatin1String("varMoneyfloat"))
        return FormatPrintNumber(moneyAsFour ? QStringLiteral("%.04f") : formats.money, number);
    return {};
}
