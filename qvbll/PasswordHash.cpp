#include "PasswordHash.h"

#include <QByteArray>
#include <QStringList>

#include <crypto++/hmac.h>
#include <crypto++/osrng.h>
#include <crypto++/pwdbased.h>
#include <crypto++/sha.h>

namespace PasswordHash {
namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
const QString kRememberMark = QStringLiteral("#rem:");
// A stored hash names its own work factor; bound it so a damaged or hostile
// value cannot stall the login for minutes.
constexpr int kMaxIterations = 10000000;

QByteArray Derive(const QByteArray& password, const QByteArray& salt, int iterations)
{
    QByteArray key(kKeyBytes, '\0');
    CryptoPP::PKCS5_PBKDF2_HMAC<CryptoPP::SHA256> kdf;
    kdf.DeriveKey(reinterpret_cast<CryptoPP::byte*>(key.data()), static_cast<size_t>(key.size()), 0,
                  reinterpret_cast<const CryptoPP::byte*>(password.constData()), static_cast<size_t>(password.size()),
                  reinterpret_cast<const CryptoPP::byte*>(salt.constData()), static_cast<size_t>(salt.size()),
                  static_cast<unsigned>(iterations));
    return key;
}

QByteArray RandomBytes(int count)
{
    QByteArray bytes(count, '\0');
    CryptoPP::AutoSeededRandomPool rng;
    rng.GenerateBlock(reinterpret_cast<CryptoPP::byte*>(bytes.data()), static_cast<size_t>(bytes.size()));
    return bytes;
}

bool SameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

struct Parsed {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

bool Parse(const QString& stored, Parsed& out)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    out.iterations = parts[1].toInt(&ok);
    if (!ok || out.iterations < 1 || out.iterations > kMaxIterations)
        return false;
    const auto decode = [](const QString& text, QByteArray& bytes) {
        auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        bytes = *result;
        return static_cast<bool>(result) && !bytes.isEmpty();
    };
    return decode(parts[2], out.salt) && decode(parts[3], out.key);
}

}  // namespace

QString Make(const QString& password)
{
    const QByteArray salt = RandomBytes(kSaltBytes);
    const QByteArray key = Derive(password.toUtf8(), salt, kIterations);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool IsHash(const QString& stored)
{
    Parsed parsed;
    return Parse(stored, parsed);
}

bool Verify(const QString& password, const QString& stored)
{
    Parsed parsed;
    if (!Parse(stored, parsed))
        return false;
    return SameBytes(Derive(password.toUtf8(), parsed.salt, parsed.iterations), parsed.key);
}

QString RememberToken(const QString& stored)
{
    const QByteArray key = stored.toUtf8();
    CryptoPP::HMAC<CryptoPP::SHA256> mac(reinterpret_cast<const CryptoPP::byte*>(key.constData()),
                                         static_cast<size_t>(key.size()));
    static const QByteArray kPurpose("remember-login");
    mac.Update(reinterpret_cast<const CryptoPP::byte*>(kPurpose.constData()), static_cast<size_t>(kPurpose.size()));
    QByteArray digest(static_cast<qsizetype>(mac.DigestSize()), '\0');
    mac.Final(reinterpret_cast<CryptoPP::byte*>(digest.data()));
    return kRememberMark +
           QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool IsRememberToken(const QString& text) { return text.startsWith(kRememberMark); }

bool MatchesRememberToken(const QString& token, const QString& stored)
{
    if (stored.isEmpty() || !IsRememberToken(token))
        return false;
    return SameBytes(token.toUtf8(), RememberToken(stored).toUtf8());
}

QString RandomPassword(int length)
{
    static const QString kAlphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789");
    CryptoPP::AutoSeededRandomPool rng;
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i) {
        const auto index = rng.GenerateWord32(0, static_cast<CryptoPP::word32>(kAlphabet.size() - 1));
        text.append(kAlphabet.at(static_cast<qsizetype>(index)));
    }
    return text;
}

}  // namespace PasswordHash
