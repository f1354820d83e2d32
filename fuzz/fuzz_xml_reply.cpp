// The flat XML replies of the maker's web service: whatever comes back,
// the return code is read or found missing, and a reply that yields one
// is a flat document.
#include "XmlReply.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString reply = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString code = XmlReply::GetXmlReturnCode(reply);
    const bool flat = XmlReply::IsFlatDocument(reply);
    if (!code.isEmpty() && !flat)
        std::abort();
    (void)XmlReply::UnderRoot(reply);
    return 0;
}
