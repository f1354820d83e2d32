#include "CheckedBytes.h"

#include <SqliteHandle.h>
#include <TaskProgress.h>

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <algorithm>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CheckedBytes {

namespace {

// The lock bytes of SQLite's unix file layer.
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kReservedByte = kPendingByte + 1;
constexpr off_t kSharedFirst = kPendingByte + 2;
constexpr off_t kSharedSize = 510;

QString SystemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    [[nodiscard]] int get() const { return m_fd; }

private:
    int m_fd;
};

// Locks of the open file description: they conflict with the engine's
// record locks, even with those of a connection of this process.
bool Lock(int fd, short type, off_t start, off_t length)
{
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = start;
    l.l_len = length;
    return ::fcntl(fd, F_OFD_SETLK, &l) == 0;
}

// The engine's shared lock, taken as it takes it (through the pending
// byte, so a writer waiting for its exclusive lock is not starved).
bool SharedLock(int fd)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(SqliteHandle::kBusyTimeoutMs);
    do {
        if (Lock(fd, F_RDLCK, kPendingByte, 1)) {
            const bool shared = Lock(fd, F_RDLCK, kSharedFirst, kSharedSize);
            Lock(fd, F_UNLCK, kPendingByte, 1);
            if (shared)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

// Whether a writer holds its reserved lock: its -journal is then its own,
// and none of its changes is in the file yet.
bool WriterActive(int fd)
{
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = kReservedByte;
    l.l_len = 1;
    return ::fcntl(fd, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
}

// The page size a database file's header gives; 0 for no database.
qint64 PageSize(const unsigned char (&h)[18])
{
    if (std::memcmp(h, "SQLite format 3", 16) != 0)
        return 0;
    return h[16] == 0 && h[17] == 1 ? 65536 : qint64(h[16]) << 8 | h[17];
}

// Reads up to size bytes at an offset into the buffer: the bytes read, 0
// at the end, -1 on failure (errno set).
using Reader = std::function<ssize_t(char* buffer, size_t size, off_t at)>;

// The pages of a copy, told to the progress as they are written.
class Pages {
public:
    Pages(const Reader& read, qint64 fileSize, TaskProgress* progress) : m_progress(progress)
    {
        unsigned char h[18];
        if (m_progress && read(reinterpret_cast<char*>(h), sizeof h, 0) == ssize_t(sizeof h))
            m_size = PageSize(h);
        if (m_size > 0)
            m_progress->SetTotal(fileSize / m_size);
    }
    void Add(qint64 bytes)
    {
        if (m_size <= 0)
            return;
        m_bytes += bytes;
        m_progress->Add(m_bytes / m_size);
        m_bytes %= m_size;
    }
    [[nodiscard]] bool Cancelled() const { return m_progress && m_progress->Cancelled(); }

private:
    TaskProgress* m_progress;
    qint64 m_size = 0;
    qint64 m_bytes = 0;
};

Result Bytes(const Reader& read, qint64 fileSize, const QString& target, QString& error,
             TaskProgress* progress = nullptr)
{
    Pages pages(read, fileSize, progress);
    const Fd to(::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (to.get() < 0) {
        error = SystemError(errno);
        return errno == ENOSPC ? Result::Full : Result::Unwritable;
    }
    std::vector<char> buffer(1 << 20);
    for (off_t at = 0;;) {
        const ssize_t got = read(buffer.data(), buffer.size(), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = SystemError(errno);
            return Result::Unreadable;
        }
        if (got == 0)
            break;
        for (ssize_t put = 0; put < got;) {
            const ssize_t n = ::write(to.get(), buffer.data() + put, size_t(got - put));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error = SystemError(errno);
                return errno == ENOSPC || errno == EDQUOT ? Result::Full : Result::Unwritable;
            }
            put += n;
        }
        at += got;
        pages.Add(got);
        if (pages.Cancelled()) {
            error = QStringLiteral("已取消");
            return Result::Cancelled;
        }
    }
    // No fsync: a restore's private copy is scratch, read back at once and
    // removed when the restore ends, and a disk too small for it was refused
    // before it began (a full disk shows in write); a copy that must last is
    // synced by its maker.
    return Result::Copied;
}

Result Bytes(int from, const QString& target, QString& error, TaskProgress* progress = nullptr)
{
    struct stat st {};
    const qint64 size = ::fstat(from, &st) == 0 ? st.st_size : 0;
    return Bytes([from](char* buffer, size_t n, off_t at) { return ::pread(from, buffer, n, at); }, size, target,
                 error, progress);
}

// A file beside the database, when it is a regular one with content.
Result Beside(const QString& path, const QString& target, QString& error)
{
    const Fd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
        return Result::Copied;
    return Bytes(fd.get(), target, error);
}

Result CopyLocked(int fd, const QString& real, const QString& target, QString& error, TaskProgress* progress)
{
    if (!SharedLock(fd)) {
        error = QStringLiteral("database is locked");
        return Result::Busy;
    }
    Result result = Result::Copied;
    // The -wal first: what it holds beyond the file is committed, and the
    // engine reads no frame of it that is not.
    if (!WriterActive(fd))
        result = Beside(real + QStringLiteral("-journal"), target + QStringLiteral("-journal"), error);
    if (result == Result::Copied)
        result = Beside(real + QStringLiteral("-wal"), target + QStringLiteral("-wal"), error);
    if (result == Result::Copied)
        result = Bytes(fd, target, error, progress);
    Lock(fd, F_UNLCK, kSharedFirst, kSharedSize);
    return result;
}

}  // namespace

bool RollbackHeader(const QString& copy)
{
    QFile file(copy);
    const QByteArray h = file.open(QIODevice::ReadOnly) ? file.read(20) : QByteArray();
    return h.size() == 20 && h.startsWith(QByteArrayLiteral("SQLite format 3\0")) && h[18] == 1 && h[19] == 1;
}

Result CopyOpen(const QString& path, const QString& target, QString& error, TaskProgress* progress)
{
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    const std::unique_ptr<const char, void (*)(const char*)> name(
        sqlite3_create_filename(QFile::encodeName(QFileInfo(path).absoluteFilePath()).constData(), "", "", 0, nullptr),
        [](const char* n) { sqlite3_free_filename(n); });
    std::vector<char> memory(size_t(vfs->szOsFile));
    auto* file = reinterpret_cast<sqlite3_file*>(memory.data());
    int flags = 0;
    const int opened = vfs->xOpen(vfs, name.get(), file, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &flags);
    const std::unique_ptr<sqlite3_file, void (*)(sqlite3_file*)> closer(file, [](sqlite3_file* f) {
        if (f->pMethods)
            f->pMethods->xClose(f);
    });
    if (opened != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errstr(opened));
        return Result::Unreadable;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(SqliteHandle::kBusyTimeoutMs);
    int locked = SQLITE_BUSY;
    while ((locked = file->pMethods->xLock(file, SQLITE_LOCK_SHARED)) == SQLITE_BUSY &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (locked != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errstr(locked));
        return locked == SQLITE_BUSY ? Result::Busy : Result::Unreadable;
    }
    sqlite3_int64 size = 0;
    Result result = Result::Unreadable;
    if (file->pMethods->xFileSize(file, &size) == SQLITE_OK) {
        const Reader read = [file, size](char* buffer, size_t n, off_t at) -> ssize_t {
            const sqlite3_int64 left = std::max<sqlite3_int64>(size - at, 0);
            const auto count = ssize_t(std::min<sqlite3_int64>(sqlite3_int64(n), left));
            if (count > 0 && file->pMethods->xRead(file, buffer, int(count), at) != SQLITE_OK) {
                errno = EIO;
                return -1;
            }
            return count;
        };
        result = Bytes(read, size, target, error, progress);
    } else {
        error = QStringLiteral("无法读取文件大小");
    }
    file->pMethods->xUnlock(file, SQLITE_LOCK_NONE);
    if (result != Result::Copied)
        QFile::remove(target);
    return result;
}

Result Copy(int fd, const QString& real, const QString& target, QString& error, TaskProgress* progress)
{
    const Result result = CopyLocked(fd, real, target, error, progress);
    if (result != Result::Copied) {
        for (const char* suffix : {"", "-journal", "-wal"})
            QFile::remove(target + QLatin1String(suffix));
    }
    return result;
}

}  // namespace CheckedBytes
