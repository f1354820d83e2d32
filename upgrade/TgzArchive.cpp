#include "TgzArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <array>
#include <memory>

namespace {

constexpr qsizetype kBlock = 512;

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

}  // namespace

QString TgzArchive::SafeRelativePath(const QString& name)
{
    QString path = name;
    while (path.startsWith(QLatin1String("./")))
        path.remove(0, 2);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')))
        return {};
    for (const QString& part : path.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return {};
        for (const QChar c : part) {
            if (c.unicode() < 0x20)
                return {};
        }
    }
    return path;
}

bool TgzArchive::Extract(const QString& archive, const QString& target, QString& error)
{
    QDir(target).removeRecursively();
    const auto fail = [&](const QString& why) {
        QDir(target).removeRecursively();
        error = why;
        return false;
    };
    if (!QDir().mkpath(target))
        return fail(QStringLiteral("cannot make ") + target);
    GzFile gz(gzopen(QFile::encodeName(archive).constData(), "rb"));
    if (!gz)
        return fail(QStringLiteral("cannot open ") + archive);

    std::array<char, kBlock> header{};
    int entries = 0;
    for (;;) {
        if (!readExactly(gz.get(), header.data(), kBlock))
            return fail(QStringLiteral("archive cut short"));
        if (allZero(header.data()))
            break;
        if (!checksumMatches(header.data()))
            return fail(QStringLiteral("damaged header"));
        QByteArray name = field(header.data(), 0, 100);
        if (field(header.data(), 257, 5) == "ustar") {
            const QByteArray prefix = field(header.data(), 345, 155);
            if (!prefix.isEmpty())
                name = prefix + '/' + name;
        }
        const QString raw = QString::fromUtf8(name);
        const char type = header[156];
        const qint64 size = octal(header.data(), 124, 12);
        const qint64 mode = octal(header.data(), 100, 8);
        if (size < 0 || size > kMaxEntryBytes)
            return fail(QStringLiteral("bad size: ") + raw);
        QString rel = SafeRelativePath(raw);
        // "./" itself is the archive's root folder.
        const bool root = rel.isEmpty() && (raw == QLatin1String("./") || raw == QLatin1String("."));
        if (rel.isEmpty() && !root)
            return fail(QStringLiteral("unsafe path: ") + raw);
        if (type == '5') {
            if (!root && !QDir().mkpath(target + rel))
                return fail(QStringLiteral("cannot make ") + rel);
            if (size != 0)
                return fail(QStringLiteral("folder with data: ") + raw);
            continue;
        }
        if ((type != '0' && type != '\0') || root)
            return fail(QStringLiteral("not a regular file: ") + raw);
        const QString path = target + rel;
        if (QFileInfo::exists(path))
            return fail(QStringLiteral("twice in archive: ") + raw);
        if (!QDir().mkpath(QFileInfo(path).path()))
            return fail(QStringLiteral("cannot make folder for ") + rel);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("cannot write ") + rel);
        QByteArray buffer(64 * 1024, Qt::Uninitialized);
        qint64 left = size;
        while (left > 0) {
            const qsizetype n = qsizetype(qMin<qint64>(left, buffer.size()));
            if (!readExactly(gz.get(), buffer.data(), n) || out.write(buffer.constData(), n) != n)
                return fail(QStringLiteral("cannot unpack ") + rel);
            left -= n;
        }
        out.close();
        out.setPermissions(permissionsOf(mode < 0 ? 0644 : mode));
        const qsizetype pad = (kBlock - size % kBlock) % kBlock;
        if (pad > 0 && !readExactly(gz.get(), header.data(), pad))
            return fail(QStringLiteral("archive cut short"));
        ++entries;
    }
    if (entries == 0)
        return fail(QStringLiteral("empty archive"));
    return true;
}
