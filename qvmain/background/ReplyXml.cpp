/*
 * GetReplyStatus parses the reply as XML, while GetXmlAttrValue searches the plain text and so
 * leaves entities undecoded.
 */
#include "ReplyXml.h"

#include <QXmlStreamReader>

namespace ReplyXml {

QString GetReplyStatus(const QString& reply)
{
    QXmlStreamReader xml(reply);
    if (!xml.readNextStartElement())
        return {};
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("status")) {
            const QString status = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            return xml.hasError() ? QString() : status;
        }
        // Skips the element with its children, so a status nested deeper is not found.
        xml.skipCurrentElement();
    }
    return {};
}

QString GetXmlAttrValue(const QString& reply, const QString& name)
{
    // The pattern ends in ">", so name must be the tag's last attribute, with no blank after it.
    const QString pattern = QStringLiteral("name=\"%1\">").arg(name);
    const qsizetype at = reply.indexOf(pattern);
    if (at < 0)
        return {};
    const qsizetype from = at + pattern.size();
    const qsizetype end = reply.indexOf(QLatin1Char('<'), from);
    if (end < 0)
        return {};
    return reply.mid(from, end - from);
}

}  // namespace ReplyXml
