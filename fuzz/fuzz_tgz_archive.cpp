// The update archive, once its hash has matched: any bytes (gzip or a bare
// tar, which zlib reads as it is) are unpacked or refused, and nothing is
// ever written outside the target folder, nor left in it when refused.
// Each input goes to one archive file in a folder of the fuzzing process,
// unpacked into "out/" beside it; the free space is said to be a little
// more than the reserve, so no input writes more than a few megabytes.
#include "TgzArchive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/qvfuzz-tgz-XXXXXX"));
    if (!folder.isValid())
        std::abort();
    const QString archive = folder.filePath(QStringLiteral("update.tgz"));
    const QString target = folder.filePath(QStringLiteral("out")) + QLatin1Char('/');
    {
        QFile file(archive);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    TgzArchive::Limits limits;
    limits.freeBytes = [](const QString&) { return TgzArchive::kReserveBytes + 4 * 1024 * 1024; };
    QString error;
    const bool unpacked = TgzArchive::Extract(archive, target, error, limits);
    if (!unpacked && error.isEmpty())
        std::abort();
    // Beside the archive only the target, and that only when unpacked.
    const QStringList beside =
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QStringList expected = unpacked ? QStringList{QStringLiteral("out"), QStringLiteral("update.tgz")}
                                          : QStringList{QStringLiteral("update.tgz")};
    if (beside != expected)
        std::abort();
    QDir(target).removeRecursively();
    return 0;
}
