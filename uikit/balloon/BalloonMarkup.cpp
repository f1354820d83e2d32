/*
 * Translates the tip texts into rich text and reads a clicked link back. ToHtml walks the text
 * once, letting MatchTag replace the tags it knows and escaping other angle brackets and bare
 * ampersands. Links travel as addresses with a private scheme, which MessageOfLink undoes, so the
 * two must change together.
 */
#include "BalloonMarkup.h"

#include <QRegularExpression>
#include <QUrl>

namespace BalloonMarkup {

namespace {

const QString kScheme = QStringLiteral("msg:");

// Matches only at the given place; without the anchor option the search would run on and find a
// later tag.
QRegularExpressionMatch MatchAt(const QRegularExpression& re, const QString& text, qsizetype at)
{
    return re.match(text, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
}

// A tag the balloons understand at that place of the text; its length and
// replacement, or 0.
qsizetype MatchTag(const QString& text, qsizetype at, const QString& linkColor, QString& out)
{
    // A line break matches the second alternative and leaves both groups empty, which is how
    // MatchTag tells it from the others.
    static const QRegularExpression simple(QStringLiteral(R"re(<\s*(/?)\s*(b|i|u|font|a)\s*>|<\s*br\s*/?\s*>)re"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The msg may stand in double quotes, single quotes or none; only one of the three groups is
    // filled, and an unquoted one ends at a blank or ">".
    static const QRegularExpression link(
        QStringLiteral(R"re(<\s*a\s+msg\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+))\s*>)re"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression font(
        QStringLiteral(R"re(<\s*font\s+color\s*=\s*["']?(#?[0-9A-Za-z]+)["']?\s*>)re"),
        QRegularExpression::CaseInsensitiveOption);

    QRegularExpressionMatch m = MatchAt(link, text, at);
    if (m.hasMatch()) {
        QString msg = m.captured(1);
        if (msg.isEmpty())
            msg = m.captured(2);
        if (msg.isEmpty())
            msg = m.captured(3);
        // Percent-encoding keeps quotes and brackets of the msg from ending the attribute: "a b"
        // becomes "msg:a%20b". The arguments go in with one arg call, so a "%20" in the msg is not
        // taken for a place marker.
        out = QStringLiteral("<a href=\"%1%2\" style=\"color:%3;\">")
                  .arg(kScheme, QString::fromLatin1(QUrl::toPercentEncoding(msg)), linkColor);
        return m.capturedLength();
    }
    m = MatchAt(font, text, at);
    if (m.hasMatch()) {
        out = QStringLiteral("<font color=\"%1\">").arg(m.captured(1).toHtmlEscaped());
        return m.capturedLength();
    }
    m = MatchAt(simple, text, at);
    if (m.hasMatch()) {
        // An opening <a> or <font> without attributes means nothing.
        const QString name = m.captured(2).toLower();
        if (m.captured(2).isEmpty())
            out = QStringLiteral("<br/>");
        else if (m.captured(1).isEmpty() && (name == QLatin1String("a") || name == QLatin1String("font")))
            out.clear();
        else
            out = QStringLiteral("<%1%2>").arg(m.captured(1), name);
        return m.capturedLength();
    }
    // Tells ToHtml that this "<" is plain text to be escaped.
    return 0;
}

}  // namespace

QString ToHtml(const QString& text, const QString& linkColor)
{
    // Entities already written pass unchanged, so "&amp;" is not escaped twice, while the
    // ampersand in "A & B" is.
    static const QRegularExpression entity(QStringLiteral(R"re(&(?:[A-Za-z]+|#[0-9]+|#x[0-9A-Fa-f]+);)re"));
    QString body;
    body.reserve(text.size() + 64);
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == QLatin1Char('<')) {
            QString tag;
            if (const qsizetype n = MatchTag(text, i, linkColor, tag)) {
                body += tag;
                i += n;
                continue;
            }
            body += QStringLiteral("&lt;");
        } else if (c == QLatin1Char('&')) {
            const QRegularExpressionMatch m = MatchAt(entity, text, i);
            if (m.hasMatch()) {
                body += m.captured(0);
                i += m.capturedLength();
                continue;
            }
            body += QStringLiteral("&amp;");
        } else if (c == QLatin1Char('>')) {
            body += QStringLiteral("&gt;");
        } else if (c != QLatin1Char('\r')) {
            // Dropping "\r" leaves one "\n" for each "\r\n", which the pre-wrap style below shows
            // as a line break.
            body += c;
        }
        ++i;
    }
    return QStringLiteral("<div style=\"white-space:pre-wrap;\">%1</div>").arg(body);
}

// An empty msg also comes back empty, and CBalloonTip treats that as no link.
QString MessageOfLink(const QString& href)
{
    if (!href.startsWith(kScheme))
        return {};
    return QUrl::fromPercentEncoding(href.mid(kScheme.size()).toLatin1());
}

}  // namespace BalloonMarkup
