#include "CheckedBytes.h"

#include <SqliteHandle.h>

#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstring>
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

Result Bytes(int from, const QString& target, QString& error)
{
    const Fd to(::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (to.get() < 0) {
        error = SystemError(errno);
        return errno == ENOSPC ? Result::Full : Result::Unwritable;
    }
    std::vector<char> buffer(1 << 20);
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(from, buffer.data(), buffer.size(), at);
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
    }
    // No fsync: the copy is the restore's private scratch, read back at once
    // and removed when the restore ends, and a disk too small for it was
    // refused before it began (a full disk shows in write).
    return Result::Copied;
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

Result CopyLocked(int fd, const QString& real, const QString& target, QString& error)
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
        result = Bytes(fd, target, error);
    Lock(fd, F_UNLCK, kSharedFirst, kSharedSize);
    return result;
}

}  // namespace

Result Copy(int fd, const QString& real, const QString& target, QString& error)
{
    const Result result = CopyLocked(fd, real, target, error);
    if (result != Result::Copied) {
        for (const char* suffix : {"", "-journal", "-wal"})
            QFile::remove(target + QLatin1String(suffix));
    }
    return result;
}

}  // namespace CheckedBytes
