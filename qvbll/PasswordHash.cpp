/*
 * Turns passwords into stored hash texts, checks passwords against them, and derives the tokens
 * and the secret behind a remembered login. Make salts and derives, then joins scheme, work
 * factor, salt and key with '$'; Parse takes that text apart for IsHash, Verify and the two tests
 * of a hash's age, so Make and Parse must change together. RememberToken keys a MAC with the
 * caller's secret and the stored text. The work factor and the cached secret are shared by the
 * whole process, one as an atomic, the other under a mutex.
 */
#include "PasswordHash.h"

#include "ISecretStore.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <mutex>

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
const QString kSecretKey = QStringLiteral("RememberLoginSecret");
constexpr int kSecretBytes = 32;

std::atomic<int> s_workFactor{kIterations};

QByteArray Derive(const QByteArray& password, const QByteArray& salt, int iterations)
{
    QByteArray key(kKeyBytes, '\0');
    CryptoPP::PKCS5_PBKDF2_HMAC<CryptoPP::SHA256> kdf;
    // The 0 is the purpose byte of the Crypto++ interface, which PBKDF2 does not use.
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
    // Differences are gathered over the full length instead of stopping at the first one, so the
    // time taken does not tell how many leading bytes agree.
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

// Base64 has no '$', so a well-formed text splits into exactly four parts. On false, `out` may be
// partly filled and must not be used.
bool Parse(const QString& stored, Parsed& out)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    out.iterations = parts[1].toInt(&ok);
    if (!ok || out.iterations < 1 || out.iterations > kMaxIterations)
        return false;
    // Strict decoding: a stray character fails the whole text instead of being skipped, and an
    // empty salt or key is refused too.
    const auto decode = [](const QString& text, QByteArray& bytes) {
        auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        bytes = *result;
        return static_cast<bool>(result) && !bytes.isEmpty();
    };
    return decode(parts[2], out.salt) && decode(parts[3], out.key);
}

}  // namespace

int WorkFactor() { return s_workFactor.load(); }

void SetWorkFactorForTests(int iterations)
{
    // The cap is the one Parse applies; without it Make could write a hash that Verify then
    // rejects.
    s_workFactor = iterations > 0 ? std::min(iterations, kMaxIterations) : kIterations;
}

QString Make(const QString& password)
{
    const int iterations = WorkFactor();
    const QByteArray salt = RandomBytes(kSaltBytes);
    const QByteArray key = Derive(password.toUtf8(), salt, iterations);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(iterations)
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
    // Derives with the salt and iterations of the stored text, not with WorkFactor(), so a hash
    // keeps matching after the factor changes. A stored key that is not kKeyBytes long cannot
    // match.
    return SameBytes(Derive(password.toUtf8(), parsed.salt, parsed.iterations), parsed.key);
}

bool IsOfNormalisedForm(const QString& stored)
{
    Parsed parsed;
    return Parse(stored, parsed) && parsed.iterations == kNormalisedFormIterations;
}

bool NeedsRehash(const QString& stored)
{
    Parsed parsed;
    // With a factor of 600000 the first test already catches a hash of 120000 iterations; the
    // second still catches it when the factor is set lower, say to 1000. A text that is no hash
    // gives false.
    return Parse(stored, parsed) && (parsed.iterations < WorkFactor() || parsed.iterations == kNormalisedFormIterations);
}

QString RememberToken(const QString& stored, const QByteArray& secret)
{
    if (secret.isEmpty() || stored.isEmpty())
        return {};
    // The secret and the stored value together key the MAC: neither the
    // keyring alone nor a copy of the database alone gives a token.
    const QByteArray key = secret + '$' + stored.toUtf8();
    CryptoPP::HMAC<CryptoPP::SHA256> mac(reinterpret_cast<const CryptoPP::byte*>(key.constData()),
                                         static_cast<size_t>(key.size()));
    static const QByteArray kPurpose("remember-login");
    mac.Update(reinterpret_cast<const CryptoPP::byte*>(kPurpose.constData()), static_cast<size_t>(kPurpose.size()));
    QByteArray digest(static_cast<qsizetype>(mac.DigestSize()), '\0');
    mac.Final(reinterpret_cast<CryptoPP::byte*>(digest.data()));
    // The 32-byte digest becomes 43 characters without padding, so a token is 48 characters long
    // with its mark.
    return kRememberMark +
           QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Looks at the mark alone; whether the rest is genuine is for MatchesRememberToken, which computes
// the token anew.
bool IsRememberToken(const QString& text) { return text.startsWith(kRememberMark); }

bool MatchesRememberToken(const QString& token, const QString& stored, const QByteArray& secret)
{
    if (stored.isEmpty() || secret.isEmpty() || !IsRememberToken(token))
        return false;
    return SameBytes(token.toUtf8(), RememberToken(stored, secret).toUtf8());
}

QByteArray InstallationSecret()
{
    // A keyring answers slowly or not at all: ask it once per installed
    // store, whatever it answers.
    static std::mutex mutex;
    static int askedOf = -1;
    static QByteArray secret;
    // Held during the store calls as well, so two threads cannot each make a secret and overwrite
    // the other's.
    std::lock_guard lock(mutex);
    const int generation = SecretStore::Generation();
    if (askedOf == generation)
        return secret;
    // Noted before the store is asked, so an empty outcome is kept too and lasts until the
    // generation changes.
    askedOf = generation;
    secret.clear();
    ISecretStore* store = SecretStore::Current();
    if (!store)
        return secret;
    if (const auto kept = store->ReadSecret(kSecretKey)) {
        const QByteArray bytes = QByteArray::fromBase64(kept->toLatin1());
        if (bytes.size() == kSecretBytes) {
            secret = bytes;
            return secret;
        }
    }
    // Reached when nothing was read or when the kept text does not decode to 32 bytes; the new
    // secret then replaces it. It is returned only once written, since tokens made with an unsaved
    // one would no longer match after a restart.
    const QByteArray fresh = RandomBytes(kSecretBytes);
    if (store->WriteSecret(kSecretKey, QString::fromLatin1(fresh.toBase64())))
        secret = fresh;
    return secret;
}

QString RandomPassword(int length)
{
    static const QString kAlphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789");
    CryptoPP::AutoSeededRandomPool rng;
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i) {
        // Both bounds are inclusive, hence size - 1: the 56 characters have the indexes 0 to 55.
        const auto index = rng.GenerateWord32(0, static_cast<CryptoPP::word32>(kAlphabet.size() - 1));
        text.append(kAlphabet.at(static_cast<qsizetype>(index)));
    }
    return text;
}

}  // namespace PasswordHash
