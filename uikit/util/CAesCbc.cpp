/*
 * Runs AES-CBC through Crypto++'s cipher objects and does the padding itself, so input of any
 * length can be encrypted. SetKeyWithIV must come first; until then both directions return 0 and
 * write nothing to out. The vector is stored because each call feeds it in again before its first
 * block.
 */
#include "CAesCbc.h"

#include <cryptopp/aes.h>
#include <cryptopp/modes.h>

#include <cstring>

struct CAesCbc::Ciphers {
    CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption encryptor;
    CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption decryptor;
};

CAesCbc::CAesCbc() : m_ciphers(std::make_unique<Ciphers>()) {}

CAesCbc::~CAesCbc() = default;

void CAesCbc::SetKeyWithIV(const unsigned char* key, std::size_t keyLength, const unsigned char* iv)
{
    m_ciphers->encryptor.SetKeyWithIV(key, keyLength, iv, kBlock);
    m_ciphers->decryptor.SetKeyWithIV(key, keyLength, iv, kBlock);
    std::memcpy(m_iv, iv, kBlock);
    m_keyed = true;
}

std::size_t CAesCbc::Encrypt(const unsigned char* in, std::size_t n, unsigned char* out)
{
    const std::size_t whole = n / kBlock * kBlock;
    const std::size_t rest = n - whole;
    unsigned char last[kBlock];
    if (rest > 0)
        std::memcpy(last, in + whole, rest);
    // For n = 20 the last block is 4 data bytes and twelve bytes of 12; for n = 32 it is sixteen
    // bytes of 16.
    std::memset(last + rest, static_cast<int>(kBlock - rest), kBlock - rest);
    if (!m_keyed)
        return 0;
    auto& enc = m_ciphers->encryptor;
    enc.Resynchronize(m_iv, kBlock);
    if (whole > 0)
        enc.ProcessData(out, in, whole);
    enc.ProcessData(out + whole, last, kBlock);
    return whole + kBlock;
}

long CAesCbc::Decrypt(const unsigned char* in, std::size_t n, unsigned char* out)
{
    n = n / kBlock * kBlock;
    if (n < kBlock || !m_keyed)
        return 0;
    auto& dec = m_ciphers->decryptor;
    dec.Resynchronize(m_iv, kBlock);
    const std::size_t head = n - kBlock;
    if (head > 0)
        dec.ProcessData(out, in, head);
    // A local buffer keeps the padding out of the result: with n = 32 and pad 12, 4 bytes follow
    // the 16 of the head and 20 is returned. On -1 the head is already in out.
    unsigned char last[kBlock];
    dec.ProcessData(last, in + head, kBlock);
    const unsigned pad = last[kBlock - 1];
    if (pad < 1 || pad > kBlock)
        return -1;
    for (std::size_t i = kBlock - pad; i < kBlock; ++i) {
        if (last[i] != pad)
            return -1;
    }
    std::memcpy(out + head, last, kBlock - pad);
    return static_cast<long>(n - pad);
}
