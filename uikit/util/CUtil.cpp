/*
 * Text helpers built on the GBK codec, the Base64 class and Qt's strings. Conversions to and from
 * the code page pass through one cut at the first zero byte, so text behind it is dropped in both
 * directions. The URL and Base64 helpers for QString are chains of these conversions and the
 * byte-level functions. Nothing is stored between calls.
 */
#include "CUtil.h"

#include "CBase64.h"

#include <GbkCodec.h>
#include <ProgramFolder.h>

namespace {
QByteArray upToFirstZero(const QByteArray& bytes)
{
    // Without a zero byte everything is returned; a leading one gives an empty result.
    const qsizetype zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}
}  // namespace

CUtil::CUtil() = default;
CUtil::~CUtil() = default;

QString CUtil::GetAppPath(bool doubleSeparators)
{
    QString path = ProgramFolder::path();
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (doubleSeparators)
        path.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    return path;
}

int CUtil::GetAnsiLength(const QString& text)
{
    // Counts the whole converted text, without the cut that UnicodeToAnsi makes.
    return static_cast<int>(GbkCodec::fromUnicode(text).size());
}

QString CUtil::AnsiToUnicode(const QByteArray& bytes)
{
    return GbkCodec::toUnicode(upToFirstZero(bytes));
}

QByteArray CUtil::UnicodeToAnsi(const QString& text)
{
    return upToFirstZero(GbkCodec::fromUnicode(text));
}

QByteArray CUtil::UnicodeToUtf8(const QString& text)
{
    return text.toUtf8();
}

QByteArray CUtil::UrlEncode(const QByteArray& bytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        // The unsigned copy keeps the table index within 0 to 15 for bytes above 127: 0xE4 gives
        // "%E4". Signs such as "-" and "." are escaped too, and "+" becomes "%2B", so it stays
        // distinct from a blank.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out.append(ch);
        } else if (c == ' ') {
            out.append('+');
        } else {
            out.append('%');
            out.append(kHex[c >> 4]);
            out.append(kHex[c & 15]);
        }
    }
    return out;
}

QString CUtil::UrlEncodeString(const QByteArray& bytes)
{
    return QString::fromLatin1(UrlEncode(bytes));
}

QString CUtil::UrlEncodeAnsi(const QString& text)
{
    return UrlEncodeString(UnicodeToAnsi(text));
}

QString CUtil::Base64DecodeString(const QString& text, int len)
{
    // A negative len, or one beyond the text, means the whole text.
    QByteArray bytes = UnicodeToAnsi(text);
    // Never decode past the text itself: a length beyond it would feed the
    // decoder zero bytes and append garbage.
    if (len >= 0 && len < bytes.size())
        bytes.truncate(len);
    CBase64 b64;
    b64.DecodeBuffer(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return AnsiToUnicode(QByteArray(b64.GetDecoded(), b64.DecodedLength()));
}

QString CUtil::GetMidString(const QString& source, const QString& anchor, const QString& key)
{
    const qsizetype at = source.indexOf(anchor);
    if (at < 0)
        return {};
    // The search starts at the beginning of the anchor, not behind it, so the key may overlap the
    // anchor. With anchor id and key name":" the source "id":"7","name":"Bo" gives Bo.
    const qsizetype k = source.indexOf(key, at);
    if (k < 0)
        return {};
    const qsizetype from = k + key.size();
    const qsizetype quote = source.indexOf(QLatin1Char('"'), from);
    if (quote < 0)
        return {};
    return source.mid(from, quote - from);
}

bool CUtil::IsAlphaNumeric(const QString& text)
{
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            return false;
    }
    return true;
}

void CUtil::GetSafeString(QString& text)
{
    // Trimming affects the ends only, while the wide blank U+3000 is removed everywhere in the
    // text.
    text = text.trimmed();
    text.remove(QChar(0x3000));
    text.replace(QLatin1Char('\''), QLatin1Char('*'));
    text.replace(QChar(0x2018), QLatin1Char('*'));
    text.replace(QLatin1Char('|'), QChar(0xFF5C));
    text.replace(QLatin1Char('~'), QLatin1Char('*'));
    text.replace(QLatin1Char('%'), QChar(0xFF05));
    text.replace(QLatin1Char('^'), QLatin1Char('*'));
    // Only pairs are replaced here and in the next step: a single ellipsis or dash stays, and
    // three in a row become "*" and one left over.
    text.replace(QStringLiteral("\u2026\u2026"), QStringLiteral("*"));
    text.replace(QStringLiteral("\u2014\u2014"), QStringLiteral("*"));
    text.replace(QLatin1Char(','), QChar(0xFF0C));
}
