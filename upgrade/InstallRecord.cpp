/*
 * Keeps an install's plan on the disk as tab-separated text and guards installs with a lock file.
 * Write produces a header, the two folders, a line per file and an end line, and puts them in
 * place by a rename; Read accepts nothing but that form, and Find lists the records that staging
 * folders hold. Each change of a name is followed by a flush of its folder, so that the record's
 * presence can be relied on after a crash. InstallLock holds an exclusive flock for as long as the
 * object lives.
 */
#include "InstallRecord.h"

#include "NoFollow.h"
#include "UpgradeNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace UN = UpgradeNames;

const QString InstallRecord::kFileName = QStringLiteral("install.record");
const QString InstallRecord::kTempName = QStringLiteral("install.record.tmp");

namespace {

// Read compares the whole line, so a change of the layout needs a new header, or old records would
// be read by the wrong rules.
const QByteArray kHeader = QByteArrayLiteral("junhengbu install record 1");
const QByteArray kEnd = QByteArrayLiteral("end");
const QString kLockName = QStringLiteral("install.lock");

QByteArray local(const QString& path) { return QFile::encodeName(path); }

// fsync of a folder makes the names in it (a rename, an unlink) last.
void syncFolder(const QString& folder)
{
    const int fd = ::open(local(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// A folder's path as the record keeps it: plain and ending in "/".
bool isFolderPath(const QString& path)
{
    // "staging/" is tested as "staging"; a lone "/" leaves an empty text, which is refused.
    return path.endsWith(QLatin1Char('/')) && InstallRecord::IsPlainRelative(path.chopped(1));
}

}  // namespace

QStringList InstallRecord::Find(const QString& folder)
{
    QStringList out;
    // A link in place of the updater's folder or of a staging folder leads
    // out of the program folder: nothing there is an install of this one.
    const QString updaterPath = folder + UN::kFolder;
    if (!NoFollow::IsRealFolder(updaterPath))
        return out;
    const QDir updater(updaterPath);
    for (const QString& name : updater.entryList({QStringLiteral("staging-*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString path = updater.filePath(name) + QLatin1Char('/') + kFileName;
        // A record that is no plain file is found, and found unreadable.
        const QFileInfo record(path);
        // exists() follows links and is false for a dangling one, so isSymLink is asked as well.
        if (NoFollow::IsRealFolder(updater.filePath(name)) && (record.exists() || record.isSymLink()))
            out.append(path);
    }
    return out;
}

bool InstallRecord::Write(const QString& path) const
{
    QByteArray text = kHeader + '\n';
    text += "staging\t" + staging.toUtf8() + '\n';
    text += "previous\t" + previous.toUtf8() + '\n';
    for (const File& f : files) {
        text += "file\t" + QByteArray(f.existed ? "1" : "0") + '\t' + f.sha256.toLatin1() + '\t';
        text += f.member.toUtf8() + '\t' + f.target.toUtf8() + '\n';
    }
    // The end line shows Read that the text is complete; a record cut off earlier lacks it.
    text += kEnd + '\n';

    const QString folder = QFileInfo(path).path();
    const QString temp = folder + QLatin1Char('/') + kTempName;
    const int fd = ::open(local(temp).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return false;
    // Flushed before the rename, so that the record's name never stands for content that is not
    // yet on the disk.
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || std::rename(local(temp).constData(), local(path).constData()) != 0) {
        QFile::remove(temp);
        return false;
    }
    // Until the folder is flushed a power loss could undo the rename, and files might then move
    // without a record of them.
    syncFolder(folder);
    return true;
}

// On false, out may hold the part read so far and must not be used.
bool InstallRecord::Read(const QString& path, InstallRecord& out)
{
    out = {};
    // No link, and nothing that could keep the reader waiting (a FIFO).
    const int fd = ::open(local(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd < 0)
        return false;
    QFile file;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !file.open(fd, QIODevice::ReadOnly, QFile::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The header, staging, previous, the files, the end and the empty
    // text after the last line break.
    if (lines.size() < 5 || lines.first() != kHeader || lines.at(lines.size() - 2) != kEnd || !lines.last().isEmpty())
        return false;
    // With one file there are six pieces, 0 to 5: the header at 0, the end at 4 and the empty text
    // at 5, so the loop takes 1 to 3.
    for (qsizetype i = 1; i < lines.size() - 2; ++i) {
        const QList<QByteArray> parts = lines.at(i).split('\t');
        const QByteArray& kind = parts.first();
        if (kind == "staging" && parts.size() == 2) {
            out.staging = QString::fromUtf8(parts.at(1));
        } else if (kind == "previous" && parts.size() == 2) {
            out.previous = QString::fromUtf8(parts.at(1));
        } else if (kind == "file" && parts.size() == 5 && (parts.at(1) == "0" || parts.at(1) == "1")) {
            File f;
            f.existed = parts.at(1) == "1";
            f.sha256 = QString::fromLatin1(parts.at(2));
            f.member = QString::fromUtf8(parts.at(3));
            f.target = QString::fromUtf8(parts.at(4));
            // Both paths are tested before the entry is added, so a record cannot lead a recovery
            // out of the program folder. Of the hash only the length is tested, not the digits.
            if (!IsPlainRelative(f.member) || !IsPlainRelative(f.target) || f.sha256.size() != 64)
                return false;
            out.files.append(f);
        } else {
            return false;
        }
    }
    // A missing staging or previous line leaves its text empty, which fails here.
    return isFolderPath(out.staging) && isFolderPath(out.previous);
}

bool InstallRecord::Remove(const QString& path)
{
    // A record that was already gone counts as removed; only one that still stands is a failure.
    if (!QFile::remove(path) && QFileInfo::exists(path))
        return false;
    syncFolder(QFileInfo(path).path());
    return true;
}

bool InstallRecord::IsPlainRelative(const QString& path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')))
        return false;
    for (const QString& part : path.split(QLatin1Char('/'))) {
        // Whole parts are compared, so "a/../b" fails while "a..b" is an ordinary name.
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
        for (const QChar c : part) {
            // This also keeps tabs and line breaks out of paths, which would break up the record's
            // lines.
            if (c.unicode() < 0x20)
                return false;
        }
    }
    return true;
}

void InstallRecord::SyncDisk(const QString& folder)
{
    const int fd = ::open(local(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        ::sync();
        return;
    }
    // syncfs flushes just the file system that holds folder; if it fails, everything is flushed
    // instead.
    if (::syncfs(fd) != 0)
        ::sync();
    ::close(fd);
}

InstallLock::InstallLock(const QString& folder)
{
    // The updater's folder is made first: an install into a folder without
    // one holds the lock from its start like any other.
    const QString updater = folder + UN::kFolder;
    // An existing folder is fine. Any other failure returns with m_fd still -1, which Held reports
    // as false.
    if (::mkdir(local(updater.chopped(1)).constData(), 0755) != 0 && errno != EEXIST)
        return;
    if (!NoFollow::IsRealFolder(updater))
        return;
    // O_CLOEXEC matters for the lock: a flock belongs to the open file, so a program started from
    // here that inherited the descriptor would keep it locked.
    m_fd = ::open(local(updater + kLockName).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // flock waits until the other holder lets go. A signal only repeats the call; any other error
    // closes the file and sets -1, which also ends the loop.
    while (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
}

InstallLock::~InstallLock()
{
    // Closing the descriptor releases the lock; the lock file itself stays for the next holder.
    if (m_fd >= 0)
        ::close(m_fd);
}
