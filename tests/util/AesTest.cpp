/*
 * Checks AES-128 in CBC mode at two levels. The text functions AesEncrypt and AesDecrypt of CUtil
 * turn a QString into GBK bytes, then cipher blocks, then Base64, and back; their results are
 * compared with known cipher texts, block lengths and round trips. CAesCbc is then driven directly
 * on raw blocks, where the padding can be chosen freely. The text functions report a failure as an
 * empty string, the class as -1. The text tests share one key and one vector.
 */
#include "CAesCbc.h"
#include "CBase64.h"
#include "CUtil.h"

#include <gtest/gtest.h>

namespace {

// Sixteen ASCII characters are sixteen bytes, which fills the key and the vector exactly, so no
// zero filling takes part where these are used.
const QString kKey = QStringLiteral("0123456789abcdef");
const QString kIv = QStringLiteral("fedcba9876543210");

struct AesCase {
    QString plain;
    const char* base64;  // openssl enc -aes-128-cbc -K <key> -iv <iv> -base64 of the GBK bytes
};

TEST(Aes, MatchesOpensslForTheSameKeyAndVector)
{
    // The 15 and 16 byte texts stand on both sides of a block boundary: the first fits one block
    // with its padding, the second needs another block for padding alone. The mixed text is 5 * 2
    // + 3 = 13 bytes in GBK and gives one block; in UTF-8 it would be 18 bytes and give two.
    const AesCase cases[] = {
        {QString(), "PEks7dlUzDg/PT7pPnKEhA=="},
        {QStringLiteral("hello"), "e+3OsGVfOJQQaXifNkYgkQ=="},
        {QStringLiteral("123456789012345"), "YdQTIMC/p0YslzkhHOmlJA=="},
        {QStringLiteral("1234567890123456"), "yjYo6CFFPpiEuHvjr73QnByrmunWGO1dmN6FiFyvt1o="},
        {QStringLiteral("钧衡簿测试abc"), "WMjLN/LawptEhU9p7zjuBw=="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CUtil::AesEncrypt(c.plain, kKey, kIv), QLatin1String(c.base64)) << c.base64;
        // QString treats null and empty as equal, so the first case holds whichever of the two
        // comes back.
        EXPECT_EQ(CUtil::AesDecrypt(QLatin1String(c.base64), kKey, kIv), c.plain) << c.base64;
    }
    // Shorter keys and vectors are filled with zero bytes.
    EXPECT_EQ(CUtil::AesEncrypt(QStringLiteral("abc"), QStringLiteral("k1"), QStringLiteral("v")),
              QLatin1String("LYwKWhIckvEtVYXMZivRzA=="));
}

TEST(Aes, CipherLengthsFollowTheBlocks)
{
    // Padding adds 1 to 16 bytes, so the cipher has (n / 16 + 1) * 16 bytes, and Base64 writes 4
    // characters for each started group of 3. For 16 characters that is 32 bytes, 11 groups and 44
    // characters.
    struct {
        int plainLength;
        int base64Length;
    } cases[] = {{0, 24}, {15, 24}, {16, 44}, {17, 44}, {32, 64}};
    for (const auto& c : cases)
        EXPECT_EQ(CUtil::AesEncrypt(QString(c.plainLength, QLatin1Char('x')), kKey, kIv).size(), c.base64Length)
            << c.plainLength;
}

TEST(Aes, RoundTripsAndIsRepeatable)
{
    // The long text is 2000 bytes in GBK, exactly 125 blocks, so it also covers a full block of
    // padding behind many blocks.
    for (const QString& text : {QStringLiteral("a"), QStringLiteral("小店记账：销售单XSD2024010001"),
                                QString(1000, QChar(0x4E2D))}) {
        const QString cipher = CUtil::AesEncrypt(text, kKey, kIv);
        EXPECT_EQ(cipher, CUtil::AesEncrypt(text, kKey, kIv));
        EXPECT_EQ(CUtil::AesDecrypt(cipher, kKey, kIv), text);
    }
}

TEST(Aes, UrlFlagEncodesTheBase64Signs)
{
    // "e+3OsGVfOJQQaXifNkYgkQ==" and "YdQTIMC/p0YslzkhHOmlJA=="
    EXPECT_EQ(CUtil::AesEncrypt(QStringLiteral("hello"), kKey, kIv, true), QLatin1String("e%2B3OsGVfOJQQaXifNkYgkQ%3D%3D"));
    EXPECT_EQ(CUtil::AesEncrypt(QStringLiteral("123456789012345"), kKey, kIv, true),
              QLatin1String("YdQTIMC%2Fp0YslzkhHOmlJA%3D%3D"));
}

TEST(Aes, RejectsKeysThatDoNotFitAndTextsThatDoNotDecrypt)
{
    const QString key17 = QStringLiteral("0123456789abcdefg");
    // A valid cipher text, so that the empty results below come from the key or the vector and not
    // from the input.
    const QString cipher = CUtil::AesEncrypt(QStringLiteral("hello"), kKey, kIv);
    EXPECT_TRUE(CUtil::AesEncrypt(QStringLiteral("hello"), key17, kIv).isEmpty());
    EXPECT_TRUE(CUtil::AesEncrypt(QStringLiteral("hello"), kKey, key17).isEmpty());
    EXPECT_TRUE(CUtil::AesDecrypt(cipher, key17, kIv).isEmpty());
    EXPECT_TRUE(CUtil::AesDecrypt(cipher, kKey, key17).isEmpty());
    // Nine Chinese characters are 18 bytes: no room in a 16-byte key.
    EXPECT_TRUE(CUtil::AesEncrypt(QStringLiteral("hello"), QString(9, QChar(0x4E2D)), kIv).isEmpty());
    // Shorter than a block, and a wrong key (the padding does not check out).
    EXPECT_TRUE(CUtil::AesDecrypt(QStringLiteral("YWJj"), kKey, kIv).isEmpty());
    // A wrong key can leave valid padding by chance, about once in 256 tries. Key and text are
    // fixed here, so the outcome is the same on each run.
    EXPECT_TRUE(CUtil::AesDecrypt(cipher, QStringLiteral("another key 1234"), kIv).isEmpty());
}

TEST(AesCbc, DecryptChecksEveryPaddingByte)
{
    unsigned char key[16] = {1};
    unsigned char iv[16] = {2};
    CAesCbc aes;
    aes.SetKeyWithIV(key, 16, iv);
    // Encrypt whole blocks of chosen plain bytes (a full pad block of our own
    // making) to get cipher texts whose padding is known.
    auto cipherOfBlocks = [&](QByteArray plain) {
        // The input is whole blocks, so Encrypt appends one full block of padding; the buffer
        // needs 16 bytes more than the plain text.
        QByteArray out(plain.size() + 16, '\0');
        aes.Encrypt(reinterpret_cast<const unsigned char*>(plain.constData()), static_cast<std::size_t>(plain.size()),
                    reinterpret_cast<unsigned char*>(out.data()));
        return out.left(plain.size());  // drop the block of padding Encrypt adds
    };
    // The last byte gives the pad length, which must be 1 to 16, and that many bytes at the end
    // must all hold it. The last case ends in 4, but one of the four bytes is 3, so it is refused.
    struct {
        QByteArray lastBlock;
        long expected;
    } cases[] = {
        {QByteArray(15, 'a') + '\x01', 15},
        {QByteArray(16, '\x10'), 0},
        {QByteArray(12, 'a') + QByteArray(4, '\x04'), 12},
        {QByteArray(15, 'a') + '\x00', -1},
        {QByteArray(15, 'a') + '\x11', -1},
        {QByteArray(12, 'a') + "\x04\x04\x03\x04", -1},
    };
    for (const auto& c : cases) {
        // In CBC the last plain block depends on the cipher block before it, so the leading block
        // of 'p' keeps the padding under test independent of the vector.
        const QByteArray cipher = cipherOfBlocks(QByteArray(16, 'p') + c.lastBlock);
        QByteArray plain(cipher.size(), '\0');
        const long n = aes.Decrypt(reinterpret_cast<const unsigned char*>(cipher.constData()),
                                   static_cast<std::size_t>(cipher.size()), reinterpret_cast<unsigned char*>(plain.data()));
        EXPECT_EQ(n, c.expected < 0 ? -1 : 16 + c.expected) << c.lastBlock.toHex().constData();
    }
}

}  // namespace
