/*
 * Converts between plain bytes and Base64 text through two member buffers that are reused from
 * call to call. Either direction first copies its input into one buffer, then sizes and clears the
 * other and fills it group by group, three bytes against four characters. The stored lengths count
 * the real data, while the buffers themselves are larger. The static helpers do the same with a
 * temporary object and return a copy.
 */
#include "CBase64.h"

#include <array>
#include <cstring>

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Both marks lie above 63, so no decoded six-bit value can be mistaken for them.
constexpr unsigned char kPad = 255;
constexpr unsigned char kInvalid = 254;

// Built at compile time, so there is no first-use race between threads.
constexpr std::array<unsigned char, 256> makeTable()
{
    std::array<unsigned char, 256> t{};
    for (auto& e : t)
        e = kInvalid;
    for (int i = 0; i < 64; ++i) {
        const auto c = static_cast<unsigned char>(kAlphabet[i]);
        t[c] = static_cast<unsigned char>(i);
        t[c | 0x80] = static_cast<unsigned char>(i);
    }
    t['='] = kPad;
    t['=' | 0x80] = kPad;
    return t;
}
constexpr std::array<unsigned char, 256> kTable = makeTable();

// Turns one to three bytes into four characters: "Man" gives "TWFu", and "M" alone gives "TQ==".
// Bytes past count are not read, so the end of the input is never overrun.
void encodeGroup(const unsigned char* in, int count, char* out)
{
    const unsigned b0 = in[0];
    const unsigned b1 = count > 1 ? in[1] : 0;
    const unsigned b2 = count > 2 ? in[2] : 0;
    out[0] = kAlphabet[b0 >> 2];
    out[1] = kAlphabet[((b0 << 4) | (b1 >> 4)) & 63];
    out[2] = count > 1 ? kAlphabet[((b1 << 2) | (b2 >> 6)) & 63] : '=';
    out[3] = count > 2 ? kAlphabet[b2 & 63] : '=';
}

// Packs four six-bit values into three bytes: 19, 22, 5, 46 give 77, 97, 110, which is "Man". It
// always writes three bytes, even when the caller counts fewer.
void joinGroup(const unsigned char* s, char* out)
{
    out[0] = static_cast<char>(((s[0] << 2) | ((s[1] >> 4) & 3)) & 0xFF);
    out[1] = static_cast<char>(((s[1] << 4) | ((s[2] >> 2) & 15)) & 0xFF);
    out[2] = static_cast<char>(((s[2] << 6) | (s[3] & 63)) & 0xFF);
}
}  // namespace

void CBase64::Prepare(QByteArray& buffer, std::size_t size)
{
    // Sizes go up in steps of 4096 with at least one byte to spare: 4095 needs 4096 bytes, 4096
    // needs 8192. A buffer that is large enough is kept, so it never shrinks, but it is cleared as
    // a whole to remove the previous data.
    if (static_cast<std::size_t>(buffer.size()) < size + 1)
        buffer.resize(static_cast<qsizetype>(kBlock * (size / kBlock + 1)));
    buffer.fill('\0');
}

void CBase64::AllocEncoded(std::size_t size)
{
    Prepare(m_encoded, size);
    m_nEncodedLen = 0;
}

void CBase64::AllocDecoded(std::size_t size)
{
    Prepare(m_decoded, size);
    m_nDecodedLen = 0;
}

void CBase64::SetEncodedInput(const char* text, std::size_t length)
{
    AllocEncoded(length);
    int n = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!IsWhitespace(c))
            m_encoded[n++] = static_cast<char>(c);
    }
    m_nEncodedLen = n;
}

void CBase64::SetDecodedInput(const char* bytes, std::size_t length)
{
    AllocDecoded(length);
    if (length > 0)
        std::memcpy(m_decoded.data(), bytes, length);
    m_nDecodedLen = static_cast<int>(length);
}

bool CBase64::IsWhitespace(unsigned char c)
{
    // Besides tab to carriage return, the control codes 7 and 8 are skipped too.
    return (c >= 7 && c <= 13) || c == 32;
}

void CBase64::Encode(const char* bytes, std::size_t length)
{
    if (!bytes)
        return;
    if (length == 0)
        length = std::strlen(bytes);
    EncodeBuffer(bytes, length);
}

void CBase64::EncodeBuffer(const char* bytes, std::size_t length)
{
    SetDecodedInput(bytes, length);
    // Four characters per started group of three, plus the terminator room
    // Prepare() always leaves.
    AllocEncoded((length + 2) / 3 * 4);
    // The pointers are taken only after both buffers have their size, because a resize can move
    // the data.
    const auto* in = reinterpret_cast<const unsigned char*>(m_decoded.constData());
    char* out = m_encoded.data();
    std::size_t pos = 0;
    int written = 0;
    for (; pos + 3 <= length; pos += 3, written += 4)
        encodeGroup(in + pos, 3, out + written);
    // One or two bytes are left over here; they still fill a whole group of four with "=".
    if (pos < length) {
        encodeGroup(in + pos, static_cast<int>(length - pos), out + written);
        written += 4;
    }
    m_nEncodedLen = written;
}

int CBase64::Decode(const char* text, std::size_t length)
{
    if (!text)
        return 0;
    if (length == 0)
        length = std::strlen(text);
    return DecodeBuffer(text, length);
}

int CBase64::DecodeBuffer(const char* text, std::size_t length)
{
    SetEncodedInput(text, length);
    AllocDecoded(length);
    const auto* in = reinterpret_cast<const unsigned char*>(m_encoded.constData());
    const int n = m_nEncodedLen;
    char* out = m_decoded.data();
    int written = 0;
    int pos = 0;
    for (; pos + 4 <= n; pos += 4) {
        unsigned char s[4];
        for (int i = 0; i < 4; ++i)
            s[i] = kTable[in[pos + i]];
        // The fourth character is tested before the third, so "TWE=" ends with count 2 and "TQ=="
        // with 1. Padding does not end the loop: "TQ==TWFu" decodes to the four bytes "MMan", the
        // next group overwriting the zeros left behind the first.
        int count = 3;
        if (s[3] == kPad) {
            s[3] = 0;
            count = 2;
        }
        if (s[2] == kPad) {
            s[2] = 0;
            count = 1;
        }
        joinGroup(s, out + written);
        written += count;
        // Bytes joined behind the data of a padded group stay zero.
        for (int i = count; i < 3; ++i)
            out[written - count + i] = '\0';
    }
    // Text without its padding ends here: two characters give one byte, three give two.
    const int rest = n - pos;
    if (rest > 0) {
        unsigned char s[4] = {0, 0, 0, 0};
        for (int i = 0; i < rest; ++i)
            s[i] = kTable[in[pos + i]];
        joinGroup(s, out + written);
        const int count = rest - 1;  // one character carries no whole byte
        written += count;
        for (int i = count; i < 3; ++i)
            out[written - count + i] = '\0';
    }
    m_nDecodedLen = written;
    return written;
}

// The pointer leads into the object's own buffer and holds until that buffer is filled again or
// the object goes away.
const char* CBase64::GetDecoded() const
{
    return m_decoded.isEmpty() ? "" : m_decoded.constData();
}

const char* CBase64::GetEncoded() const
{
    return m_encoded.isEmpty() ? "" : m_encoded.constData();
}

QByteArray CBase64::EncodeBytes(const QByteArray& bytes)
{
    CBase64 b;
    // EncodeBuffer takes a length of 0 literally, where Encode would look for a zero byte instead.
    b.EncodeBuffer(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return QByteArray(b.GetEncoded(), b.EncodedLength());
}

QByteArray CBase64::DecodeBytes(const QByteArray& text)
{
    CBase64 b;
    const int n = b.DecodeBuffer(text.constData(), static_cast<std::size_t>(text.size()));
    // The explicit length keeps zero bytes inside the decoded data, which cipher text can contain.
    return QByteArray(b.GetDecoded(), n);
}
