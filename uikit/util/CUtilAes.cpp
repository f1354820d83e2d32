// CUtil: AES-CBC encryption of texts for the service requests.
#include "CAesCbc.h"
#include "CBase64.h"
#include "CUtil.h"

#include <QByteArray>

#include <array>
#include <optional>

namespace {
using Block = std::array<unsigned char, CAesCbc::kBlock>;

constexpr int kMaxKeyChars = 16;

// The key or vector bytes padded with zero bytes to a block; none when the
// text is too long for one.
std::optional<Block> keyBlock(const QString& text)
{
    if (text.size() > kMaxKeyChars)
        return std::nullopt;
    const QByteArray bytes = CUtil::UnicodeToAnsi(text);
    // A text of 16 characters can be more than 16 bytes (two per Chinese
    // character); it would not fit the block.
    if (bytes.size() > static_cast<qsizetype>(CAesCbc::kBlock))
        return std::nullopt;
    Block b{};
    std::copy(bytes.begin(), bytes.end(), b.begin());
    return b;
}

const unsigned char* bytesOf(const QByteArray& a)
{
    return reinterpret_cast<const unsigned char*>(a.constData());
}
}  // namespace

QString CUtil::AesEncrypt(const QString& text, const QString& key, const QString& iv, bool urlEncode)
{
    const auto k = keyBlock(key);
    const auto v = keyBlock(iv);
    if (!k || !v)
        return {};
    const QByteArray plain = UnicodeToAnsi(text);
    CAesCbc aes;
    aes.SetKeyWithIV(k->data(), k->size(), v->data());
    QByteArray cipher(static_cast<qsizetype>(CAesCbc::GetEncryptedLength(static_cast<std::size_t>(plain.size()))),
                      '\0');
    const std::size_t n = aes.Encrypt(bytesOf(plain), static_cast<std::size_t>(plain.size()),
                                      reinterpret_cast<unsigned char*>(cipher.data()));
    cipher.truncate(static_cast<qsizetype>(n));
    const QByteArray b64 = CBase64::EncodeBytes(cipher);
    return urlEncode ? UrlEncodeString(b64) : QString::fromLatin1(b64);
}

QString CUtil::AesDecrypt(const QString& text, const QString& key, const QString& iv)
{
    const auto k = keyBlock(key);
    const auto v = keyBlock(iv);
    if (!k || !v)
        return {};
    const QByteArray cipher = CBase64::DecodeBytes(UnicodeToAnsi(text));
    CAesCbc aes;
    aes.SetKeyWithIV(k->data(), k->size(), v->data());
    QByteArray plain(static_cast<qsizetype>(CAesCbc::GetDecryptedLength(static_cast<std::size_t>(cipher.size()))),
                     '\0');
    const long n = aes.Decrypt(bytesOf(cipher), static_cast<std::size_t>(cipher.size()),
                               reinterpret_cast<unsigned char*>(plain.data()));
    if (n <= 0)
        return {};
    plain.truncate(static_cast<qsizetype>(n));
    return AnsiToUnicode(plain);
}
