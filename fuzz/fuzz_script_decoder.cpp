// Upgrade script files of any content, decoded as the start-up decodes
// them: every statement that comes back is whole text ended by ";".
#include "ScriptDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& statement : ScriptDecoder::Statements(bytes)) {
        if (!statement.endsWith(QLatin1Char(';')))
            std::abort();
    }
    return 0;
}
