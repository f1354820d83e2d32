// "\u" escapes of web replies, well-formed or cut short anywhere.
#include "CUtil.h"
#include "UnicodeEscapes.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)DecodeUnicodeEscapes(text);
    (void)HexToInt(text, static_cast<int>(size % 12));
    (void)CUtil::GetMidString(text, QStringLiteral("loginResult"), QStringLiteral("VALUE=\""));
    return 0;
}
