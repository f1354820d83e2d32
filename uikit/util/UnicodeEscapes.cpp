/*
 * Turns escaped UTF-16 units back into text, copying the stretches between them. The hexadecimal
 * reader takes digits from the right and is also usable alone.
 */
#include "UnicodeEscapes.h"

namespace {
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return 0;
}
}  // namespace

int HexToInt(const QString& text, int count)
{
    // Eight digits fill an int; more would only shift out.
    const qsizetype n = qMin<qsizetype>(qMin(count, 8), text.size());
    // Unsigned, so that an eighth digit can fill the top bit. "1A" with count 2 gives 10 | 1 << 4
    // = 26; a count of zero or less gives 0.
    unsigned value = 0;
    for (qsizetype i = 0; i < n; ++i)
        value |= static_cast<unsigned>(hexValue(text.at(text.size() - 1 - i))) << (4 * i);
    return static_cast<int>(value);
}

QString DecodeUnicodeEscapes(const QString& text)
{
    const QLatin1String escape("\\u");
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype next = text.indexOf(escape, pos);
        if (next < 0) {
            out += QStringView(text).mid(pos);
            break;
        }
        out += QStringView(text).mid(pos, next - pos);
        QString digits = text.mid(next, 6);
        while (!digits.isEmpty() && (digits.front() == QLatin1Char('\\') || digits.front() == QLatin1Char('u')))
            digits.remove(0, 1);
        out += QChar(static_cast<char16_t>(HexToInt(digits, static_cast<int>(digits.size()))));
        pos = next + 6;
    }
    return out;
}
