/*
 * Checks CBase64 in both directions: fixed pairs for encoding, lenient decoding of irregular
 * input, and random bytes sent through one encoder and one decoder. An object keeps its last
 * result, which the tests read through its getters after each call. The decoder returns the byte
 * count, needed because decoded data may itself contain zero bytes.
 */
#include "CBase64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

struct EncodeCase {
    const char* plain;
    const char* encoded;
};

TEST(Base64, EncodesWithPadding)
{
    const EncodeCase cases[] = {{"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"abcd", "YWJjZA=="},
                                {"\xff\xfe\xfd", "//79"}, {"\xfb\xef", "++8="}};
    for (const auto& c : cases) {
        CBase64 b;
        b.Encode(c.plain, std::strlen(c.plain));
        EXPECT_STREQ(b.GetEncoded(), c.encoded) << c.plain;
        EXPECT_EQ(b.EncodedLength(), static_cast<int>(std::strlen(c.encoded)));
    }
}

struct DecodeCase {
    QByteArray text;
    QByteArray plain;
};

TEST(Base64, DecodesPaddingWhitespaceTopBitAndShortGroups)
{
    // Setting the top bit turns 'Y' (0x59) into 0xD9; the decoder has to ignore that bit to find
    // the same character.
    QByteArray topBit = "YWJj";
    for (char& ch : topBit)
        ch = static_cast<char>(ch | 0x80);
    // Each character carries 6 bits. Two left over at the end give one byte and three give two,
    // but a single one is less than a byte and is dropped.
    const DecodeCase cases[] = {
        {"YWI=", "ab"},
        {"YQ==", "a"},
        {"YWJj", "abc"},
        {"YW I=", "ab"},              // blank inside a group
        {"YW\r\nJj\t", "abc"},        // line breaks and tabs
        {topBit, "abc"},              // top bit set on every character
        {"YWJjZA", "abcd"},           // trailing group of two characters
        {"YWJjZGU", "abcde"},         // trailing group of three
        {"YWJjZ", "abc"},             // a lone character carries no byte
        {"YQ==YWI=", QByteArray("a") + "ab"},  // data behind a padded group
        {"", ""},
    };
    for (const auto& c : cases) {
        CBase64 b;
        const int n = b.Decode(c.text.constData(), static_cast<std::size_t>(c.text.size()));
        // ASSERT leaves the test on a wrong count, so the lines below do not read the buffer with
        // a length that is off.
        ASSERT_EQ(n, c.plain.size()) << c.text.constData();
        EXPECT_EQ(QByteArray(b.GetDecoded(), n), c.plain) << c.text.constData();
        EXPECT_EQ(b.GetDecoded()[n], '\0') << "data is followed by zero bytes";
    }
}

TEST(Base64, LengthZeroMeansUpToTheFirstZeroByteAndNullDoesNothing)
{
    CBase64 b;
    // The literal goes on behind its embedded zero byte; a result of 3 shows that decoding stopped
    // there.
    EXPECT_EQ(b.Decode("YWJj\0YQ==", 0), 3);
    EXPECT_EQ(b.Decode(nullptr, 5), 0);
    b.Encode(nullptr, 3);
    b.Encode("ab", 0);
    EXPECT_STREQ(b.GetEncoded(), "YWI=");
}

TEST(Base64, RoundTripsRandomBytesOfManyLengthsReusingOneObject)
{
    std::mt19937 rng(7);
    CBase64 enc;
    CBase64 dec;
    // 4095 is a multiple of 3 and needs no padding, while 4096 and 4097 leave one and two bytes
    // over. The short lengths after 10000 show that nothing of a longer result stays behind in the
    // reused objects.
    for (int len : {1, 2, 3, 4, 5, 4095, 4096, 4097, 10000, 3, 0}) {
        QByteArray bytes(len, '\0');
        for (char& ch : bytes)
            ch = static_cast<char>(rng());
        enc.EncodeBuffer(bytes.constData(), static_cast<std::size_t>(len));
        const int n = dec.DecodeBuffer(enc.GetEncoded(), static_cast<std::size_t>(enc.EncodedLength()));
        ASSERT_EQ(QByteArray(dec.GetDecoded(), n), bytes) << len;
    }
}

}  // namespace
