// Base64 decoding of any bytes, through the codec and the text helper.
#include "CBase64.h"
#include "CUtil.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto* text = reinterpret_cast<const char*>(data);
    CBase64 b64;
    const int n = b64.DecodeBuffer(text, size);
    if (n < 0 || static_cast<std::size_t>(n) > size || b64.GetDecoded()[n] != '\0')
        std::abort();
    // The codec object is reused by callers; a second, shorter input must not
    // see the first one's bytes.
    if (size / 2 > 0)  // a length of 0 would mean "up to a zero byte"
        b64.Decode(text, size / 2);
    const QByteArray bytes(text, static_cast<qsizetype>(size));
    const QByteArray again = CBase64::EncodeBytes(CBase64::DecodeBytes(CBase64::EncodeBytes(bytes)));
    if (CBase64::DecodeBytes(again) != bytes)
        std::abort();
    (void)CUtil::Base64DecodeString(QString::fromLatin1(bytes), static_cast<int>(size));
    return 0;
}
