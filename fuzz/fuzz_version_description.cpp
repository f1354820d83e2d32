// The version description the download server publishes, of any content:
// whatever it says, the installer names that come out of it name a file in
// our own folder only.
#include "VersionDescription.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const VersionDescription d = VersionDescription::Parse(QString::fromUtf8(bytes));
    const QString installer = d.InstallerName();
    const QString pending = d.PendingInstallerName();
    if ((!installer.isEmpty() && !IsPlainFileName(installer)) || (!pending.isEmpty() && !IsPlainFileName(pending)))
        std::abort();
    for (auto it = d.fileSha256.cbegin(); it != d.fileSha256.cend(); ++it)
        if (d.HashOf(it.key()) != it.value())
            std::abort();
    return 0;
}
