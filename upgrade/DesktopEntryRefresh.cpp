/*
 * Copies a program folder's icons into the user's icon theme for the menu entries that belong to
 * that folder. Run builds each entry's file name from the program's icon name, and EntryFolder
 * reads the folder the entry points to. Only when both folders match does CopyOver replace the
 * icons, size by size.
 */
#include "DesktopEntryRefresh.h"

#include <ProgramIconPainter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace DesktopEntryRefresh {

namespace {

constexpr const char* kSizes[] = {"48x48", "128x128", "256x256"};

// The value of the entry's Path key, its backslash escape undone.
QString EntryFolder(const QString& entryFile)
{
    QFile file(entryFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Reading stops at 64 KiB, so a Path line beyond that is not found and the entry is passed
    // over.
    for (const QString& line : QString::fromUtf8(file.read(64 * 1024)).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Path=")))
            return line.mid(5).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    }
    return {};
}

bool CopyOver(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly) || !QDir().mkpath(QFileInfo(to).absolutePath()))
        return false;
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    target.write(source.readAll());
    // QSaveFile puts the new content in place only on commit, so a failed write leaves the old
    // icon whole.
    return target.commit();
}

}  // namespace

QString DataHome()
{
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (!data.isEmpty() && !QDir::isRelativePath(data))
        return QDir::cleanPath(data);
    return QDir::homePath() + QStringLiteral("/.local/share");
}

int Run(const QString& programFolder, const QString& dataHome)
{
    using ProgramIconPainter::Program;
    const QString folder = QDir::cleanPath(programFolder);
    int refreshed = 0;
    for (const Program program : {Program::Main, Program::Waybiller}) {
        const QString name = ProgramIconPainter::IconName(program);
        const QString entry = dataHome + QStringLiteral("/applications/") + name + QStringLiteral(".desktop");
        if (!QFile::exists(entry) || QDir::cleanPath(EntryFolder(entry)) != folder)
            continue;
        bool all = true;
        for (const char* size : kSizes) {
            const QString tail = QStringLiteral("/hicolor/%1/apps/%2.png").arg(QLatin1String(size), name);
            const QString from = folder + QStringLiteral("/icons") + tail;
            // A size the program folder lacks is no failure. CopyOver stands before all in the
            // condition, so the remaining sizes are still copied after one has failed.
            if (QFile::exists(from))
                all = CopyOver(from, dataHome + QStringLiteral("/icons") + tail) && all;
        }
        if (all)
            ++refreshed;
    }
    return refreshed;
}

}  // namespace DesktopEntryRefresh
