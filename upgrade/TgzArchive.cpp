#include "TgzArchive.h"

#include "InstallRecord.h"
#include "NoFollow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sys/statvfs.h>
#include <zlib.h>

#include <array>
#include <functional>
#include <memory>

namespace {

constexpr qsizetype kBlock = 512;
// What a file takes at least on the disk.
constexpr qint64 kDiskBlock = 4096;

struct GzCloser {
    void operator()(gzFile_s* f) const { gzclose(f); }
};
using GzFile = std::unique_ptr<gzFile_s, GzCloser>;

// Reads exactly n bytes; false at a short read or an error.
bool readExactly(gzFile f, char* out, qsizetype n)
{
    while (n > 0) {
        const int got = gzread(f, out, unsigned(qMin<qsizetype>(n, 1 << 20)));
        if (got <= 0)
            return false;
        out += got;
        n -= got;
    }
    return true;
}

QByteArray field(const char* header, int offset, int size)
{
    const char* begin = header + offset;
    qsizetype n = 0;
    while (n < size && begin[n] != '\0')
        ++n;
    return QByteArray(begin, n);
}

// An octal number field; -1 when it is none (base-256 sizes included).
qint64 octal(const char* header, int offset, int size)
{
    const QByteArray text = field(header, offset, size).trimmed();
    if (text.isEmpty())
        return -1;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '7' || value > (Q_INT64_C(1) << 40))
            return -1;
        value = value * 8 + (c - '0');
    }
    return value;
}

bool checksumMatches(const char* header)
{
    const qint64 stored = octal(header, 148, 8);
    qint64 sum = 0;
    for (int i = 0; i < kBlock; ++i)
        sum += (i >= 148 && i < 156) ? ' ' : static_cast<unsigned char>(header[i]);
    return stored == sum;
}

bool allZero(const char* header)
{
    for (int i = 0; i < kBlock; ++i) {
        if (header[i] != '\0')
            return false;
    }
    return true;
}

QFile::Permissions permissionsOf(qint64 mode)
{
    // Owner read and write always; execute where the archive gives it. No
    // set-id bits, nothing for others to write.
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                           QFile::ReadGroup | QFile::ReadOther;
    if (mode & 0100)
        p |= QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
    return p;
}

qsizetype padding(qint64 size) { return qsizetype((kBlock - size % kBlock) % kBlock); }

// Reads past n bytes.
bool skipBytes(gzFile f, qint64 n, QByteArray& buffer)
{
    while (n > 0) {
        const qsizetype chunk = qsizetype(qMin<qint64>(n, buffer.size()));
        if (!readExactly(f, buffer.data(), chunk))
            return false;
        n -= chunk;
    }
    return true;
}

struct Entry {
    QString raw;
    QString rel;  // empty for the root folder
    char type = '0';
    qint64 size = 0;
    qint64 mode = -1;
    bool root = false;
};

enum class Step { Entry, End, Bad };

// The next header, checked: a plain file or folder at a safe path within
// the size bound. Its data is left to the caller.
Step nextEntry(gzFile f, const TgzArchive::Limits& limits, Entry& entry, QString& error)
{
    std::array<char, kBlock> header{};
    const auto bad = [&error](const QString& why) {
        error = why;
        return Step::Bad;
    };
    if (!readExactly(f, header.data(), kBlock))
        return bad(QStringLiteral("archive cut short"));
    if (allZero(header.data()))
        return Step::End;
    if (!checksumMatches(header.data()))
        return bad(QStringLiteral("damaged header"));
    QByteArray name = field(header.data(), 0, 100);
    if (field(header.data(), 257, 5) == "ustar") {
        const QByteArray prefix = field(header.data(), 345, 155);
        if (!prefix.isEmpty())
            name = prefix + '/' + name;
    }
    entry.raw = QString::fromUtf8(name);
    entry.type = header[156];
    entry.size = octal(header.data(), 124, 12);
    entry.mode = octal(header.data(), 100, 8);
    if (entry.size < 0 || entry.size > limits.maxEntryBytes)
        return bad(QStringLiteral("bad size: ") + entry.raw);
    entry.rel = TgzArchive::SafeRelativePath(entry.raw);
    // "./" itself is the archive's root folder.
    entry.root = entry.rel.isEmpty() && (entry.raw == QLatin1String("./") || entry.raw == QLatin1String("."));
    if (entry.rel.isEmpty() && !entry.root)
        return bad(QStringLiteral("unsafe path: ") + entry.raw);
    if (entry.type == '5')
        return entry.size == 0 ? Step::Entry : bad(QStringLiteral("folder with data: ") + entry.raw);
    if ((entry.type != '0' && entry.type != '\0') || entry.root)
        return bad(QStringLiteral("not a regular file: ") + entry.raw);
    return Step::Entry;
}

// Runs visit over the checked entries up to the archive's end; false at a
// bad entry or when visit says so, with the reason in error.
bool forEachEntry(gzFile f, const TgzArchive::Limits& limits, QString& error,
                  const std::function<bool(const Entry&)>& visit)
{
    for (;;) {
        Entry entry;
        const Step step = nextEntry(f, limits, entry, error);
        if (step != Step::Entry)
            return step == Step::End;
        if (!visit(entry))
            return false;
    }
}

// The first reading, which writes nothing: every header is checked and the
// sizes are added up, so a refused archive never touches the disk. The sum
// is held against the bounds at each header, before its data is read.
bool survey(gzFile f, const QString& target, const TgzArchive::Limits& limits, QByteArray& buffer, QString& error)
{
    const qint64 free = limits.freeBytes ? limits.freeBytes(target) : TgzArchive::FreeBytes(target);
    qint64 total = 0;
    qint64 onDisk = 0;
    int files = 0;
    QSet<QString> names;
    const bool read = forEachEntry(f, limits, error, [&](const Entry& entry) {
        onDisk += kDiskBlock;
        if (entry.type != '5') {
            if (names.contains(entry.rel)) {
                error = QStringLiteral("twice in archive: ") + entry.raw;
                return false;
            }
            names.insert(entry.rel);
            total += entry.size;
            onDisk += (entry.size + kDiskBlock - 1) / kDiskBlock * kDiskBlock;
            ++files;
        }
        if (total > limits.maxTotalBytes) {
            error = QStringLiteral("members too large together: more than %1 bytes").arg(limits.maxTotalBytes);
            return false;
        }
        if (free >= 0 && onDisk + limits.reserveBytes > free) {
            error = QStringLiteral("not enough free space: %1 bytes needed, %2 free")
                        .arg(onDisk + limits.reserveBytes)
                        .arg(free);
            return false;
        }
        if (!skipBytes(f, entry.size + padding(entry.size), buffer)) {
            error = QStringLiteral("archive cut short");
            return false;
        }
        return true;
    });
    if (read && files == 0)
        error = QStringLiteral("empty archive");
    return read && files > 0;
}

// The second reading, from the start, writing the checked entries.
bool unpack(gzFile f, const QString& target, const TgzArchive::Limits& limits, QByteArray& buffer, QString& error)
{
    const auto fail = [&error](const QString& why) {
        error = why;
        return false;
    };
    if (gzrewind(f) != 0 || !QDir().mkpath(target))
        return fail(QStringLiteral("cannot make ") + target);
    return forEachEntry(f, limits, error, [&](const Entry& entry) {
        if (entry.type == '5')
            return entry.root || QDir().mkpath(target + entry.rel) || fail(QStringLiteral("cannot make ") + entry.rel);
        const QString path = target + entry.rel;
        if (QFileInfo::exists(path))
            return fail(QStringLiteral("twice in archive: ") + entry.raw);
        if (!QDir().mkpath(QFileInfo(path).path()))
            return fail(QStringLiteral("cannot make folder for ") + entry.rel);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("cannot write ") + entry.rel);
        qint64 left = entry.size;
        while (left > 0) {
            const qsizetype n = qsizetype(qMin<qint64>(left, buffer.size()));
            if (!readExactly(f, buffer.data(), n) || out.write(buffer.constData(), n) != n)
                return fail(QStringLiteral("cannot unpack ") + entry.rel);
            left -= n;
        }
        out.close();
        out.setPermissions(permissionsOf(entry.mode < 0 ? 0644 : entry.mode));
        return skipBytes(f, padding(entry.size), buffer) || fail(QStringLiteral("archive cut short"));
    });
}

}  // namespace

QString TgzArchive::SafeRelativePath(const QString& name)
{
    QString path = name;
    while (path.startsWith(QLatin1String("./")))
        path.remove(0, 2);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return InstallRecord::IsPlainRelative(path) ? path : QString();
}

qint64 TgzArchive::FreeBytes(const QString& folder)
{
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    while (!QFileInfo::exists(path) && QFileInfo(path).path() != path)
        path = QFileInfo(path).path();
    // statvfs rather than the mount table, which a program in a chroot or
    // a container may not see as its own.
    struct statvfs fs {};
    if (::statvfs(QFile::encodeName(path).constData(), &fs) != 0)
        return -1;
    return qint64(fs.f_bavail) * qint64(fs.f_frsize);
}

bool TgzArchive::Extract(const QString& archive, const QString& target, QString& error, const Limits& limits)
{
    NoFollow::RemoveTree(target);
    GzFile gz(gzopen(QFile::encodeName(archive).constData(), "rb"));
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    if (!gz)
        error = QStringLiteral("cannot open ") + archive;
    else if (survey(gz.get(), target, limits, buffer, error) && unpack(gz.get(), target, limits, buffer, error))
        return true;
    NoFollow::RemoveTree(target);
    return false;
}
