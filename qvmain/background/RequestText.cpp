/*
 * Encodes single values for addresses, forms and XML. Encoded input is not recognised, so a value
 * must pass once.
 */
#include "RequestText.h"

#include <CUtil.h>

#include <QUrl>

namespace RequestText {

QString Utf8(const QString& value) { return CUtil::UrlEncodeString(CUtil::UnicodeToUtf8(value)); }

QString Ansi(const QString& value) { return CUtil::UrlEncodeAnsi(value); }

QString Xml(const QString& value)
{
    QString out;
    out.reserve(value.size());
    // One pass over the input, so the "&" of an added entity is not escaped again.
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&apos;"); break;
        default: out += c;
        }
    }
    return out;
}

// "/" is encoded too, which keeps the value a single segment.
QString PathSegment(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

}  // namespace RequestText
