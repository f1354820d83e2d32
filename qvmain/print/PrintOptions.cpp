/*
 * Supplies a print kind's default options and turns six of them into the "|"-joined text of the
 * stored setup and back. Writer and reader must keep the same order of parts.
 */
#include "PrintOptions.h"

#include "PrintNames.h"

#include <QStringList>

PrintOptions PrintOptions::ForKind(const QString& kind)
{
    PrintOptions o;
    if (kind == PrintNames::kSaleList || kind == PrintNames::kPurList) {
        o.rowsPerPage = 30;
        o.orientation = 1;
    }
    return o;
}

QString PrintOptions::OtherText() const
{
    // The defaults give "1|1|1|0|0|2".
    return QString::asprintf("%d|%d|%d|%d|%d|%d", printFixedText, printTable, skipBlankRows, warn, int(textColor),
                             orientation);
}

void PrintOptions::ReadOtherText(const QString& text)
{
    if (text.isEmpty())
        return;
    const QStringList parts = text.split(QLatin1Char('|'));
    int* const ints[] = {&printFixedText, &printTable, &skipBlankRows, &warn};
    for (qsizetype i = 0; i < parts.size() && i < 6; ++i) {
        // A part that is present but empty or not a number becomes 0; "1|0" sets only the first
        // two options.
        const int value = parts[i].trimmed().toInt();
        if (i < 4)
            *ints[i] = value;
        else if (i == 4)
            textColor = value;
        else
            orientation = value;
    }
}
