// AES decryption of any text: Base64 that is no cipher text, cipher text
// with any padding, keys of any length.
#include "CAesCbc.h"
#include "CUtil.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Raw cipher blocks straight into the cipher.
    unsigned char key[16] = {'k'};
    unsigned char iv[16] = {'v'};
    CAesCbc aes;
    aes.SetKeyWithIV(key, sizeof key, iv);
    QByteArray plain(bytes.size() + 16, '\0');
    const long n = aes.Decrypt(data, size, reinterpret_cast<unsigned char*>(plain.data()));
    if (n > static_cast<long>(size))
        std::abort();
    // The text form: the first byte picks a key length (0 to 20 characters),
    // the rest is the Base64 text.
    if (size > 0) {
        const int keyLength = data[0] % 21;
        const QString keyText = QString(keyLength, QLatin1Char('k'));
        (void)CUtil::AesDecrypt(QString::fromLatin1(bytes.mid(1)), keyText, QStringLiteral("0123456789abcdef"));
        (void)CUtil::AesDecrypt(QString::fromUtf8(bytes.mid(1)), QStringLiteral("0123456789abcdef"), keyText);
    }
    return 0;
}
