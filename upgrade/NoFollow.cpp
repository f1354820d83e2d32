#include "NoFollow.h"

#include <QFile>
#include <QList>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace NoFollow {

namespace {

// A trailing "/" would make lstat and open look through a link.
QByteArray local(const QString& path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return QFile::encodeName(p);
}

enum class Kind { Missing, Folder, Other, Unknown };

Kind kindOf(const QByteArray& path)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return errno == ENOENT ? Kind::Missing : Kind::Unknown;
    return S_ISDIR(st.st_mode) ? Kind::Folder : Kind::Other;
}

// The names in a folder read to the end before any goes: removing while
// reading may skip entries.
QList<QByteArray> namesIn(DIR* dir)
{
    QList<QByteArray> names;
    while (const dirent* e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    return names;
}

bool isFolderAt(int at, const QByteArray& name)
{
    struct stat st {};
    return ::fstatat(at, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

// Opens a folder below at, and no link to one; -1 otherwise.
int openFolderAt(int at, const QByteArray& name)
{
    return ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Everything below the folder open as fd gone; fd is closed.
bool empty(int fd)
{
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return false;
    }
    const int at = ::dirfd(dir);
    bool whole = true;
    for (const QByteArray& name : namesIn(dir)) {
        if (isFolderAt(at, name)) {
            const int sub = openFolderAt(at, name);
            if (sub < 0 || !empty(sub))
                whole = false;
            if (::unlinkat(at, name.constData(), AT_REMOVEDIR) != 0)
                whole = false;
        } else if (::unlinkat(at, name.constData(), 0) != 0 && errno != ENOENT) {
            whole = false;
        }
    }
    ::closedir(dir);
    return whole;
}

void listFiles(int fd, const QString& prefix, QStringList& out)
{
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return;
    }
    const int at = ::dirfd(dir);
    for (const QByteArray& name : namesIn(dir)) {
        const QString rel = prefix + QFile::decodeName(name);
        if (!isFolderAt(at, name)) {
            out.append(rel);
            continue;
        }
        const int sub = openFolderAt(at, name);
        if (sub >= 0)
            listFiles(sub, rel + QLatin1Char('/'), out);
    }
    ::closedir(dir);
}

}  // namespace

bool IsRealFolder(const QString& path) { return kindOf(local(path)) == Kind::Folder; }

bool RemoveTree(const QString& path) { return RemoveTreeAt(AT_FDCWD, local(path)); }

bool RemoveTreeAt(int folderFd, const QByteArray& name)
{
    struct stat st {};
    if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(folderFd, name.constData(), 0) == 0 || errno == ENOENT;
    const int fd = openFolderAt(folderFd, name);
    // A folder swapped for a link since it was looked at is not opened: the
    // link stays.
    if (fd < 0 || !empty(fd))
        return false;
    return ::unlinkat(folderFd, name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT;
}

QStringList Files(const QString& folder)
{
    QStringList out;
    const int fd = openFolderAt(AT_FDCWD, local(folder));
    if (fd >= 0)
        listFiles(fd, QString(), out);
    out.sort();
    return out;
}

}  // namespace NoFollow
