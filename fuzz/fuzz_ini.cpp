// INI files of any content, read and written back the way the program does:
// every read bounded, a write either refused or readable afterwards, and a
// rewritten file clean (no second copy kept aside).
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

const QTemporaryDir& folder()
{
    static const QTemporaryDir dir;
    return dir;
}

int asideCount()
{
    return int(QDir(folder().path()).entryList({QStringLiteral("f.ini.bad-*")}, QDir::Files).size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = folder().filePath(QStringLiteral("f.ini"));
    for (const QString& f : QDir(folder().path()).entryList(QDir::Files))
        QFile::remove(folder().filePath(f));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }

    // Reads, over whatever sections and keys the file has.
    const QStringList sections = IniFile::sectionNames(path);
    for (const QString& s : sections.mid(0, 8)) {
        for (const QString& k : IniFile::keyNames(path, s).mid(0, 8)) {
            (void)IniFile::readString(path, s, k, QStringLiteral("d"));
            (void)IniFile::readInt(path, s, k, 7);
        }
    }

    // A value and a key taken from the input itself (line breaks included).
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size < 64 ? size : 64));
    const QString section = sections.isEmpty() ? QStringLiteral("S") : sections.first();
    const bool broken = text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    const bool written = IniFile::writeString(path, section, QStringLiteral("Fuzz"), text);
    check(!(written && broken));
    if (written) {
        // Read back as written, but for the ends' blanks and one pair of
        // enclosing quotes, which reading takes off.
        const QString t = text.trimmed();
        const bool quoted = t.size() >= 2 && (t.front() == t.back()) &&
                            (t.front() == QLatin1Char('"') || t.front() == QLatin1Char('\''));
        if (!quoted)
            check(IniFile::readString(path, section, QStringLiteral("Fuzz"), QStringLiteral("\x01")) == t);
        const int aside = asideCount();
        check(aside <= 1);
        // The rewritten file decodes cleanly: no second copy aside.
        check(IniFile::writeString(path, QStringLiteral("Other"), QStringLiteral("K"), QStringLiteral("值")));
        check(asideCount() == aside);
        check(IniFile::readString(path, QStringLiteral("Other"), QStringLiteral("K")) == QStringLiteral("值"));
        check(IniFile::removeKey(path, QStringLiteral("Other"), QStringLiteral("K")));
        check(IniFile::removeSection(path, QStringLiteral("Other")));
        check(IniFile::readString(path, QStringLiteral("Other"), QStringLiteral("K"), QStringLiteral("x")) ==
              QStringLiteral("x"));
    }
    return 0;
}
