#include "ScriptDecoder.h"

#include "CUtil.h"

#include <sqlite3.h>

namespace {

// A script line is Base64 text, optionally ended by a carriage return. Any
// other line cannot be decoded and is dropped.
bool isBase64Line(QStringView line)
{
    for (QChar c : line) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
                        u == u'+' || u == u'/' || u == u'=' || u == u'\r' || u == u' ' || u == u'\t';
        if (!ok)
            return false;
    }
    return true;
}

// The text after the last whole statement is the last piece.
QStringList splitStatements(const QString& text)
{
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char(';'))
            continue;
        const QString candidate = text.mid(start, i - start + 1);
        if (sqlite3_complete16(candidate.utf16()) != 0) {
            pieces << text.mid(start, i - start);
            start = i + 1;
        }
    }
    pieces << text.mid(start);
    return pieces;
}

QString utf16Text(const QByteArray& bytes)
{
    qsizetype pos = 0;
    if (bytes.size() >= 2 && ((uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xFE) ||
                              (uchar(bytes[0]) == 0xFE && uchar(bytes[1]) == 0xFF)))
        pos = 2;
    const qsizetype units = (bytes.size() - pos) / 2;
    QString text(units, Qt::Uninitialized);
    for (qsizetype i = 0; i < units; ++i)
        text[i] = QChar(char16_t(uchar(bytes[pos + 2 * i]) | (uchar(bytes[pos + 2 * i + 1]) << 8)));
    return text;
}

}  // namespace

QStringList ScriptDecoder::Statements(const QByteArray& fileBytes)
{
    // Lines end at a line feed; a carriage return stays with the line and
    // goes to the decoder, which ignores it.
    QStringList lines = utf16Text(fileBytes).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QStringList statements;
    for (const QString& line : lines) {
        if (!isBase64Line(line))
            continue;
        const QString decoded = CUtil::Base64DecodeString(line, int(line.size()));
        for (const QString& piece : splitStatements(decoded))
            statements << QStringLiteral("%1;").arg(piece).trimmed();
    }
    return statements;
}
