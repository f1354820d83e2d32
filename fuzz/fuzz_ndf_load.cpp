// Print templates of any content (they may be downloaded), loaded the way
// the control loads them; what loads must save, load again and save to the
// same bytes.
#include "NdfLoader.h"
#include "NdfSaver.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString why;
    const auto doc = NdfLoader::FromBytes(bytes, &why);
    if (!doc)
        return 0;
    const QByteArray saved = NdfSaver::ToBytes(*doc);
    const auto again = NdfLoader::FromBytes(saved, &why);
    if (!again || NdfSaver::ToBytes(*again) != saved)
        std::abort();
    return 0;
}
