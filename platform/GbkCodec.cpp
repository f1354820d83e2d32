#include "GbkCodec.h"

#include <iconv.h>

#include <cstring>
#include <string_view>

namespace {
// glibc knows CP936 as the Windows code page; GBK is the same table without
// the euro sign at 0x80.
iconv_t openConverter(const char* to, const char* from)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1) && std::string_view(to) == "CP936")
        cd = iconv_open("GBK", from);
    if (cd == iconv_t(-1) && std::string_view(from) == "CP936")
        cd = iconv_open(to, "GBK");
    return cd;
}

struct Converter {
    iconv_t cd;
    Converter(const char* to, const char* from) : cd(openConverter(to, from)) {}
    ~Converter()
    {
        if (cd != iconv_t(-1))
            iconv_close(cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
};

// Opening a converter costs more than converting a short text, and web
// replies convert every value of every row: each thread keeps its pair.
// The table is stateless and every use resets the converter first.
iconv_t toGbk()
{
    thread_local const Converter conv("CP936", "UTF-16LE");
    return conv.cd;
}

iconv_t fromGbk()
{
    thread_local const Converter conv("UTF-16LE", "CP936");
    return conv.cd;
}
}  // namespace

namespace GbkCodec {

QByteArray fromUnicode(const QString& text)
{
    QByteArray out;
    const iconv_t cd = toGbk();
    if (cd == iconv_t(-1))
        return text.toLatin1();
    out.reserve(text.size() * 2);
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        // ASCII is one byte of itself.
        if (units[i] < 0x80) {
            out.append(char(units[i]));
            ++i;
            continue;
        }
        // One character at a time (a surrogate pair is one), so a character
        // that cannot be mapped becomes exactly one "?".
        const qsizetype len = (QChar::isHighSurrogate(units[i]) && i + 1 < n && QChar::isLowSurrogate(units[i + 1])) ? 2 : 1;
        char inBuf[4];
        std::memcpy(inBuf, units + i, size_t(len) * 2);
        char outBuf[8];
        char* inPtr = inBuf;
        size_t inLeft = size_t(len) * 2;
        char* outPtr = outBuf;
        size_t outLeft = sizeof outBuf;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0)
            out.append('?');
        else
            out.append(outBuf, qsizetype(outPtr - outBuf));
        i += len;
    }
    return out;
}

QString toUnicode(const QByteArray& bytes)
{
    QString out;
    const iconv_t cd = fromGbk();
    if (cd == iconv_t(-1))
        return QString::fromLatin1(bytes);
    out.reserve(bytes.size());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    // Converts len bytes at data+i into one character; 0 when the table
    // has no such sequence.
    auto convert = [&](qsizetype i, qsizetype len, QChar& result) {
        char inBuf[2] = {char(data[i]), len == 2 ? char(data[i + 1]) : '\0'};
        char16_t outBuf[2];
        char* inPtr = inBuf;
        size_t inLeft = size_t(len);
        char* outPtr = reinterpret_cast<char*>(outBuf);
        size_t outLeft = sizeof outBuf;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0 ||
            outLeft != sizeof outBuf - 2)
            return false;
        result = QChar(outBuf[0]);
        return true;
    };
    for (qsizetype i = 0; i < n;) {
        if (data[i] < 0x80) {
            out.append(QChar(data[i]));
            ++i;
            continue;
        }
        QChar ch;
        if (i + 1 < n && convert(i, 2, ch)) {
            out.append(ch);
            i += 2;
        } else if (convert(i, 1, ch)) {  // 0x80, the euro sign of code page 936
            out.append(ch);
            i += 1;
        } else {
            // An unknown pair is one "?"; a lead byte followed by a plain
            // ASCII byte loses only itself.
            out.append(QLatin1Char('?'));
            i += (i + 1 < n && data[i + 1] >= 0x40) ? 2 : 1;
        }
    }
    return out;
}

}  // namespace GbkCodec
