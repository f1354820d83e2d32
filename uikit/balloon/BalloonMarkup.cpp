#include "BalloonMarkup.h"

#include <QRegularExpression>
#include <QUrl>

namespace BalloonMarkup {

namespace {

const QString kScheme = QStringLiteral("msg:");

// A tag the balloons understand, at the start of the rest of the text; its
// length and replacement, or 0.
qsizetype MatchTag(QStringView rest, const QString& linkColor, QString& out)
{
    static const QRegularExpression simple(
        QStringLiteral(R"(^<\s*(/?)\s*(b|i|u|font|a)\s*>|^<\s*br\s*/?\s*>)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression link(
        QStringLiteral(R"(^<\s*a\s+msg\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+))\s*>)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression font(
        QStringLiteral(R"(^<\s*font\s+color\s*=\s*["']?(#?[0-9A-Za-z]+)["']?\s*>)"),
        QRegularExpression::CaseInsensitiveOption);

    QRegularExpressionMatch m = link.matchView(rest);
    if (m.hasMatch()) {
        QString msg = m.captured(1);
        if (msg.isEmpty())
            msg = m.captured(2);
        if (msg.isEmpty())
            msg = m.captured(3);
        out = QStringLiteral("<a href=\"%1%2\" style=\"color:%3;\">")
                  .arg(kScheme, QString::fromLatin1(QUrl::toPercentEncoding(msg)), linkColor);
        return m.capturedLength();
    }
    m = font.matchView(rest);
    if (m.hasMatch()) {
        out = QStringLiteral("<font color=\"%1\">").arg(m.captured(1).toHtmlEscaped());
        return m.capturedLength();
    }
    m = simple.matchView(rest);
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
    return 0;
}

}  // namespace

QString ToHtml(const QString& text, const QString& linkColor)
{
    static const QRegularExpression entity(QStringLiteral(R"(^&(?:[A-Za-z]+|#[0-9]+|#x[0-9A-Fa-f]+);)"));
    QString body;
    body.reserve(text.size() + 64);
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        const QStringView rest = QStringView(text).mid(i);
        if (c == QLatin1Char('<')) {
            QString tag;
            if (const qsizetype n = MatchTag(rest, linkColor, tag)) {
                body += tag;
                i += n;
                continue;
            }
            body += QStringLiteral("&lt;");
        } else if (c == QLatin1Char('&')) {
            const QRegularExpressionMatch m = entity.matchView(rest);
            if (m.hasMatch()) {
                body += m.captured(0);
                i += m.capturedLength();
                continue;
            }
            body += QStringLiteral("&amp;");
        } else if (c == QLatin1Char('>')) {
            body += QStringLiteral("&gt;");
        } else if (c != QLatin1Char('\r')) {
            body += c;
        }
        ++i;
    }
    return QStringLiteral("<div style=\"white-space:pre-wrap;\">%1</div>").arg(body);
}

QString MessageOfLink(const QString& href)
{
    if (!href.startsWith(kScheme))
        return {};
    return QUrl::fromPercentEncoding(href.mid(kScheme.size()).toLatin1());
}

}  // namespace BalloonMarkup
