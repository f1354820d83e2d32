#include "XmlReply.h"

#include <QXmlStreamReader>

namespace XmlReply {

// A flat reply is not one XML document: it is read inside a root of our
// own. The declaration may only stand at the very start of a document, so
// it goes before that root.
QString UnderRoot(const QString& reply)
{
    QString body = reply.trimmed();
    QString head;
    if (body.startsWith(QLatin1String("<?xml"))) {
        const qsizetype end = body.indexOf(QLatin1String("?>"));
        if (end < 0)
            return {};
        head = body.left(end + 2);
        body = body.mid(end + 2);
    }
    return head + QStringLiteral("<_reply>") + body + QStringLiteral("</_reply>");
}

namespace {

// Walks the whole document; fn sees each top-level element's name and
// reads or skips it. false when the text does not parse.
template <typename Fn>
bool ReadTopLevel(const QString& reply, Fn fn)
{
    const QString doc = UnderRoot(reply);
    if (doc.isEmpty())
        return false;
    QXmlStreamReader xml(doc);
    if (!xml.readNextStartElement())
        return false;
    int elements = 0;
    bool strayText = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++elements;
            fn(xml);  // leaves the reader on the element's end
        } else if (token == QXmlStreamReader::Characters && !xml.isWhitespace()) {
            strayText = true;
        } else if (token == QXmlStreamReader::EndElement) {
            break;  // our root
        }
    }
    while (!xml.atEnd())
        xml.readNext();
    return !xml.hasError() && elements > 0 && !strayText;
}

}  // namespace

QString GetXmlReturnCode(const QString& reply)
{
    QString code;
    bool found = false;
    const bool ok = ReadTopLevel(reply, [&](QXmlStreamReader& xml) {
        if (!found && xml.name() == QLatin1String("returnCode")) {
            code = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            found = true;
        } else {
            xml.skipCurrentElement();
        }
    });
    return ok && found ? code : QString();
}

bool IsFlatDocument(const QString& reply)
{
    return ReadTopLevel(reply, [](QXmlStreamReader& xml) { xml.skipCurrentElement(); });
}

}  // namespace XmlReply
