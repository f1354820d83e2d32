/*
 * Finds a value by plain text search, with no XML parser involved.
 */
#include "MakeXmlElement.h"

QString MakeXmlElement(const QString& xml, const QString& prefix, const QString& name)
{
    const QString pattern = prefix.isEmpty() ? QStringLiteral("<%1>").arg(name)
                                             : QStringLiteral("<%1=\"%2\">").arg(prefix, name);
    const qsizetype at = xml.indexOf(pattern);
    if (at < 0)
        return {};
    const qsizetype start = at + pattern.size();
    // For name "a" in "<a>12</a>", start is 3 and end 5, giving "12".
    const qsizetype end = xml.indexOf(QLatin1Char('<'), start);
    if (end < 0)
        return {};
    return xml.mid(start, end - start);
}
