// Text from bytes of the system code page, and back.
#include "CUtil.h"
#include "GbkCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = GbkCodec::toUnicode(bytes);
    const QByteArray back = GbkCodec::fromUnicode(text);
    // What decoded once must decode to the same text again.
    if (GbkCodec::toUnicode(back) != text)
        std::abort();
    (void)CUtil::AnsiToUnicode(bytes);
    (void)CUtil::UrlEncodeAnsi(text);
    (void)CUtil::GetAnsiLength(QString::fromUtf16(reinterpret_cast<const char16_t*>(data),
                                                  static_cast<qsizetype>(size / 2)));
    return 0;
}
