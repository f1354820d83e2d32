#pragma once
#include <cstddef>
#include <memory>

// AES-128 in CBC mode with PKCS#7 padding of our own: the cipher sees whole
// blocks only. Every Encrypt and Decrypt starts a new chain from the vector
// given to SetKeyWithIV.
class CAesCbc {
public:
    static constexpr std::size_t kBlock = 16;

    CAesCbc();
    ~CAesCbc();
    CAesCbc(const CAesCbc&) = delete;
    CAesCbc& operator=(const CAesCbc&) = delete;

    // keyLength must be 16 (AES-128); iv is 16 bytes.
    void SetKeyWithIV(const unsigned char* key, std::size_t keyLength, const unsigned char* iv);
    // n rounded down to whole blocks, plus one block of padding.
    [[nodiscard]] static std::size_t GetEncryptedLength(std::size_t n) { return n / kBlock * kBlock + kBlock; }
    // out holds GetEncryptedLength(n) bytes; returns the bytes written.
    std::size_t Encrypt(const unsigned char* in, std::size_t n, unsigned char* out);
    [[nodiscard]] static std::size_t GetDecryptedLength(std::size_t n) { return n; }
    // out holds GetDecryptedLength(n) bytes; a trailing part block is
    // ignored. Returns the plain length, 0 below one block, -1 when the
    // padding is not 1 to 16 equal bytes of its own length (wrong key or a
    // damaged text).
    long Decrypt(const unsigned char* in, std::size_t n, unsigned char* out);

private:
    struct Ciphers;
    std::unique_ptr<Ciphers> m_ciphers;
    unsigned char m_iv[kBlock] = {};
    bool m_keyed = false;
};
