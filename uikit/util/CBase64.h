#pragma once
#include <QByteArray>
#include <cstddef>

// Base64 (RFC 4648 alphabet, "=" padding, no line breaks) over byte buffers.
// Both buffers are kept zeroed behind their data, so each can be read as a
// zero-terminated byte string. The decoder accepts any bytes: white space is
// skipped, top-bit copies of alphabet characters decode as the plain ones,
// anything else yields unspecified bits but never reads or writes outside
// the buffers.
class CBase64 {
public:
    CBase64() = default;
    virtual ~CBase64() = default;
    CBase64(const CBase64&) = delete;
    CBase64& operator=(const CBase64&) = delete;

    // length 0 means up to the first zero byte; a null pointer does nothing.
    virtual void Encode(const char* bytes, std::size_t length);
    virtual void EncodeBuffer(const char* bytes, std::size_t length);
    // Returns the number of decoded bytes.
    virtual int Decode(const char* text, std::size_t length);
    virtual int DecodeBuffer(const char* text, std::size_t length);

    [[nodiscard]] virtual const char* GetDecoded() const;
    [[nodiscard]] virtual const char* GetEncoded() const;
    [[nodiscard]] int DecodedLength() const { return m_nDecodedLen; }
    [[nodiscard]] int EncodedLength() const { return m_nEncodedLen; }

    virtual void AllocEncoded(std::size_t size);
    virtual void AllocDecoded(std::size_t size);
    virtual void SetEncodedInput(const char* text, std::size_t length);
    virtual void SetDecodedInput(const char* bytes, std::size_t length);

    [[nodiscard]] static bool IsWhitespace(unsigned char c);

    // Conveniences for the callers that hold QByteArrays.
    [[nodiscard]] static QByteArray EncodeBytes(const QByteArray& bytes);
    [[nodiscard]] static QByteArray DecodeBytes(const QByteArray& text);

    static constexpr std::size_t kBlock = 4096;

private:
    static void Prepare(QByteArray& buffer, std::size_t size);

    QByteArray m_decoded;  // plain bytes
    QByteArray m_encoded;  // Base64 characters
    int m_nDecodedLen = 0;
    int m_nEncodedLen = 0;
};
