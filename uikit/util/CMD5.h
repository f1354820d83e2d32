#pragma once
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// The MD5 message digest of RFC 1321, for the signatures of payment
// requests and forum postings.
class CMD5 {
public:
    CMD5();
    virtual ~CMD5() = default;

    void Update(const void* bytes, std::size_t length);
    // The digest as 32 lower-case hexadecimal digits; the object is spent.
    [[nodiscard]] QString Final();

private:
    void Transform(const std::uint8_t block[64]);

    std::uint32_t m_state[4];
    std::uint32_t m_count[2];  // bit count, low half first
    std::uint8_t m_buffer[64];
};

// MD5 of the bytes as 32 lower-case hexadecimal digits.
[[nodiscard]] QString MakeMD5(const void* bytes, std::size_t length);
[[nodiscard]] inline QString MakeMD5(const QByteArray& bytes)
{
    return MakeMD5(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
