/*
 * Turns the XML body of a PROPFIND answer into a list of items, and parses HTTP dates.
 * ParseWebDavListing checks the root element and passes each response element to readResponse,
 * which has readProp collect the properties of one propstat at a time. They all share one
 * forward-only reader, so each helper must consume its element to the end before it returns, or
 * the loops above it lose their place.
 */
#include "WebDavListing.h"

#include <QLocale>
#include <QTimeZone>
#include <QXmlStreamReader>

namespace {

const QString kDav = QStringLiteral("DAV:");

bool isDav(const QXmlStreamReader& xml, const char* name)
{
    return xml.namespaceUri() == kDav && xml.name() == QLatin1String(name);
}

// Properties of one propstat, held apart from the item because its status may come after the prop
// element.
struct PropStat {
    bool collection = false;
    QDateTime lastModified;
    qint64 contentLength = -1;
    bool ok = false;
};

// Every branch reads its element through to the end tag; readNextStartElement then moves on to the
// next sibling and returns false at the end of prop.
void readProp(QXmlStreamReader& xml, PropStat& stat)
{
    while (xml.readNextStartElement()) {
        if (isDav(xml, "resourcetype")) {
            while (xml.readNextStartElement()) {
                if (isDav(xml, "collection"))
                    stat.collection = true;
                xml.skipCurrentElement();
            }
        } else if (isDav(xml, "getlastmodified")) {
            stat.lastModified = ParseHttpDate(xml.readElementText(QXmlStreamReader::SkipChildElements));
        } else if (isDav(xml, "getcontentlength")) {
            bool ok = false;
            const qint64 n = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed().toLongLong(&ok);
            // A length that is negative or not a number counts as not given.
            stat.contentLength = ok && n >= 0 ? n : -1;
        } else {
            xml.skipCurrentElement();
        }
    }
}

// Compares the second word only, so "HTTP/1.1 200 OK" passes and "HTTP/1.1 404 Not Found" or a
// lone word does not.
bool statusOk(const QString& status)
{
    // "HTTP/1.1 200 OK"
    const QStringList parts = status.simplified().split(QLatin1Char(' '));
    return parts.size() >= 2 && parts[1] == QLatin1String("200");
}

void readResponse(QXmlStreamReader& xml, QList<WebDavListingItem>& items)
{
    WebDavListingItem item;
    bool haveHref = false;
    bool failed = false;
    while (xml.readNextStartElement()) {
        if (isDav(xml, "href")) {
            item.href = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed().toUtf8();
            haveHref = true;
        } else if (isDav(xml, "status")) {
            // A status directly under the response applies to the whole resource; anything but 200
            // drops the item.
            failed = !statusOk(xml.readElementText(QXmlStreamReader::SkipChildElements));
        } else if (isDav(xml, "propstat")) {
            PropStat stat;
            while (xml.readNextStartElement()) {
                if (isDav(xml, "prop"))
                    readProp(xml, stat);
                else if (isDav(xml, "status"))
                    stat.ok = statusOk(xml.readElementText(QXmlStreamReader::SkipChildElements));
                else
                    xml.skipCurrentElement();
            }
            // Servers report properties they lack in a second propstat, often with 404; merging
            // only the 200 ones keeps its empty elements from overwriting real values.
            if (stat.ok) {
                item.collection = item.collection || stat.collection;
                if (stat.lastModified.isValid())
                    item.lastModified = stat.lastModified;
                if (stat.contentLength >= 0)
                    item.contentLength = stat.contentLength;
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    if (haveHref && !failed)
        items.append(item);
}

}  // namespace

bool ParseWebDavListing(const QByteArray& body, QList<WebDavListingItem>& items)
{
    items.clear();
    QXmlStreamReader xml(body);
    if (!xml.readNextStartElement() || !isDav(xml, "multistatus"))
        return false;
    while (xml.readNextStartElement()) {
        if (isDav(xml, "response"))
            readResponse(xml, items);
        else
            xml.skipCurrentElement();
    }
    // A body cut off midway ends the loops early and shows up only here, so items may hold entries
    // even when the result is false.
    return !xml.hasError();
}

QDateTime ParseHttpDate(const QString& text)
{
    // Collapsing spaces lets the asctime form match days padded with two blanks, as in "Nov  6".
    const QString t = text.simplified();
    const QLocale c = QLocale::c();
    static const char* const kForms[] = {"ddd, dd MMM yyyy HH:mm:ss 'GMT'", "dddd, dd-MMM-yy HH:mm:ss 'GMT'",
                                         "ddd MMM d HH:mm:ss yyyy"};
    for (const char* form : kForms) {
        QDateTime dt = c.toDateTime(t, QString::fromLatin1(form));
        if (dt.isValid()) {
            // A two-digit year can be read as 19xx: 24 gives 1924 and becomes 2024, while 94 stays
            // 1994.
            if (dt.date().year() < 1970)
                dt = dt.addYears(100);
            // The forms match GMT as plain text, so the zone is set here without shifting the
            // clock time.
            dt.setTimeZone(QTimeZone::utc());
            return dt;
        }
    }
    QDateTime dt = QDateTime::fromString(t, Qt::RFC2822Date);
    return dt;
}
