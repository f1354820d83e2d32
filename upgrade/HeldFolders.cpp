/*
 * Carries out file operations below one folder through held folder descriptors. The public methods
 * pass a relative path to parentOf, which splits off the last name and gets the descriptor of the
 * folder above it from folder(); a single system call then acts on that name. folder() keeps what
 * it opens in m_fds until the destructor or RemoveTree closes it. Failures travel in errno, which
 * several callers read right after parentOf, so nothing that changes errno may come between.
 */
#include "HeldFolders.h"

#include "NoFollow.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Empty parts are dropped, so "a//b/" and "a/b" lead to the same key in m_fds.
QStringList partsOf(const QString& relative) { return relative.split(QLatin1Char('/'), Qt::SkipEmptyParts); }

int openFolderAt(int at, const QByteArray& name)
{
    return ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// file opened for reading on the plain file name in the folder at, and no
// link, pipe or folder; non-blocking, so that a pipe planted there cannot
// hold the open.
bool openPlain(int at, const QByteArray& name, QFile& file)
{
    const int fd = ::openat(at, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    // On success the QFile owns the descriptor and closes it; on any other way out it is closed
    // here.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
}

}  // namespace

HeldFolders::HeldFolders(const QString& folder) : m_path(folder)
{
    // The program folder itself is the one given, wherever its path leads.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // When the open fails, m_fds has no entry for the empty key and every later lookup ends in
    // folder() with EBADF.
    if (fd >= 0)
        m_fds.emplace(QString(), fd);
}

HeldFolders::~HeldFolders()
{
    for (const auto& [name, fd] : m_fds)
        ::close(fd);
}

// Works from the end of the path back to a folder already held. For "a/b/c" it asks for "a/b",
// then "a", then the empty key, and opens "a", "b" and "c" in turn as the calls return, each
// relative to the one before.
int HeldFolders::folder(const QString& relativeFolder, bool make)
{
    const QString key = partsOf(relativeFolder).join(QLatin1Char('/'));
    if (const auto it = m_fds.find(key); it != m_fds.end())
        return it->second;
    if (key.isEmpty()) {
        // Not ENOENT, which FoldersReal and Remove would take for a path that is merely missing.
        errno = EBADF;
        return -1;
    }
    const qsizetype slash = key.lastIndexOf(QLatin1Char('/'));
    const int parent = folder(slash < 0 ? QString() : key.left(slash), make);
    if (parent < 0)
        return -1;
    const QByteArray name = QFile::encodeName(key.mid(slash + 1));
    int fd = openFolderAt(parent, name);
    if (fd < 0 && errno == ENOENT && make) {
        // EEXIST is accepted because something may have made the folder since the failed open.
        if (::mkdirat(parent, name.constData(), 0755) != 0 && errno != EEXIST)
            return -1;
        // Whatever stands there now is opened only if it is a real folder.
        fd = openFolderAt(parent, name);
    }
    if (fd < 0)
        return -1;
    m_fds.emplace(key, fd);
    return fd;
}

int HeldFolders::parentOf(const QString& relative, bool make, QByteArray& name)
{
    const QStringList parts = partsOf(relative);
    if (parts.isEmpty()) {
        errno = EINVAL;
        return -1;
    }
    // "bin/app" gives the name "app" and the folder "bin"; a bare "app" gives the program folder
    // itself.
    name = QFile::encodeName(parts.last());
    return folder(parts.mid(0, parts.size() - 1).join(QLatin1Char('/')), make);
}

bool HeldFolders::FoldersReal(const QString& relative)
{
    QByteArray name;
    // A folder missing on the way is made real when the move comes.
    return parentOf(relative, false, name) >= 0 || errno == ENOENT;
}

bool HeldFolders::Present(const QString& relative)
{
    QByteArray name;
    const int parent = parentOf(relative, false, name);
    struct stat st {};
    return parent >= 0 && ::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool HeldFolders::IsFolder(const QString& relative)
{
    QByteArray name;
    const int parent = parentOf(relative, false, name);
    struct stat st {};
    return parent >= 0 && ::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(st.st_mode);
}

QString HeldFolders::Sha256(const QString& relative)
{
    QByteArray name;
    const int parent = parentOf(relative, false, name);
    QFile file;
    if (parent < 0 || !openPlain(parent, name, file))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

bool HeldFolders::Move(const QString& from, const QString& to)
{
    QByteArray fromName, toName;
    // The source's folder is looked up first and never made, so a missing one fails before any
    // folder is made for the target.
    const int fromParent = parentOf(from, false, fromName);
    if (fromParent < 0)
        return false;
    const int toParent = parentOf(to, true, toName);
    return toParent >= 0 && ::renameat(fromParent, fromName.constData(), toParent, toName.constData()) == 0;
}

bool HeldFolders::Remove(const QString& relative)
{
    QByteArray name;
    const int parent = parentOf(relative, false, name);
    if (parent < 0)
        return errno == ENOENT;
    // Without AT_REMOVEDIR unlinkat refuses a folder, so only a file or link can go this way. One
    // already gone counts as removed.
    return ::unlinkat(parent, name.constData(), 0) == 0 || errno == ENOENT;
}

bool HeldFolders::RemoveTree(const QString& relative)
{
    QByteArray name;
    const int parent = parentOf(relative, false, name);
    if (parent < 0)
        return errno == ENOENT;
    // The folders held below it go with it.
    const QString key = partsOf(relative).join(QLatin1Char('/'));
    // Left in m_fds, these descriptors would make folder() hand out deleted folders. The slash
    // keeps siblings apart: for the key "a", "a/b" is dropped and "ab" stays.
    for (auto it = m_fds.begin(); it != m_fds.end();) {
        if (it->first == key || it->first.startsWith(key + QLatin1Char('/'))) {
            ::close(it->second);
            it = m_fds.erase(it);
        } else {
            ++it;
        }
    }
    return NoFollow::RemoveTreeAt(parent, name);
}

std::optional<QByteArray> HeldFolders::Read(const QString& relative, qint64 limit)
{
    QByteArray name;
    const int parent = parentOf(relative, false, name);
    QFile file;
    if (parent < 0 || !openPlain(parent, name, file))
        return std::nullopt;
    // The extra byte lets a caller notice a file over the limit: with a limit of 10, 11 bytes
    // returned mean there was more than allowed.
    QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool HeldFolders::Replace(const QString& relative, const QByteArray& bytes)
{
    QByteArray name;
    const int parent = parentOf(relative, true, name);
    if (parent < 0)
        return false;
    // The temporary file stands in the same folder, so the rename stays within one file system and
    // replaces the target in one step.
    const QByteArray temp = name + ".tmp";
    // A temporary file a stopped run left goes; a new one is made.
    ::unlinkat(parent, temp.constData(), 0);
    const int fd = ::openat(parent, temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool written = true;
    // write may take only a part: of 10 bytes with 4 taken, the next round starts at 4. An
    // interrupted call is repeated.
    for (qsizetype at = 0; written && at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
        if (n > 0)
            at += n;
        else if (n < 0 && errno != EINTR)
            written = false;
    }
    // The content must reach the disk before the rename, or a power loss could leave the final
    // name on an incomplete file.
    written = written && ::fsync(fd) == 0;
    // close stands first in the condition so that it runs after a failed write too.
    written = ::close(fd) == 0 && written;
    if (written && ::renameat(parent, temp.constData(), parent, name.constData()) == 0) {
        // The new name on the disk too; the file is in place either way.
        ::fsync(parent);
        return true;
    }
    ::unlinkat(parent, temp.constData(), 0);
    return false;
}
