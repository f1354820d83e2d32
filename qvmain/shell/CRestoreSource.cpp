#include "CRestoreSource.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

using State = CRestoreSource::State;

struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

QString SystemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// A regular file other than data.db; the same file by device and inode, so
// a link or a second name of data.db counts as data.db.
State Classify(const struct stat& st, const QString& dataFile)
{
    if (!S_ISREG(st.st_mode))
        return State::NotAFile;
    struct stat data {};
    if (::stat(QFile::encodeName(dataFile).constData(), &data) == 0 && data.st_dev == st.st_dev &&
        data.st_ino == st.st_ino)
        return State::ShopData;
    return State::Copied;
}

bool WriteAll(int fd, const char* bytes, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= n;
    }
    return true;
}

}  // namespace

State CRestoreSource::Inspect(const QString& chosen, const QString& dataFile)
{
    const QByteArray name = QFile::encodeName(chosen);
    struct stat st {};
    if (chosen.isEmpty() || ::stat(name.constData(), &st) != 0)
        return State::Missing;
    const State state = Classify(st, dataFile);
    if (state == State::Copied && ::access(name.constData(), R_OK) != 0)
        return State::Missing;
    return state;
}

CRestoreSource::CRestoreSource(const QString& chosen, const QString& dataFile, const QString& programFolder)
{
    m_state = Inspect(chosen, dataFile);
    if (m_state != State::Copied)
        return;
    // Without blocking: a pipe put in the file's place since the look above
    // must not hold the restore; what was opened is looked at once more.
    const Fd in(::open(QFile::encodeName(chosen).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0) {
        m_detail = SystemError();
        m_state = State::Missing;
        return;
    }
    if ((m_state = Classify(st, dataFile)) != State::Copied)
        return;
    m_folder = std::make_unique<QTemporaryDir>(programFolder + QStringLiteral("restore-XXXXXX"));
    if (!m_folder->isValid()) {
        m_detail = m_folder->errorString();
        m_state = State::NoCopy;
        return;
    }
    m_copy = m_folder->filePath(QStringLiteral("candidate.db"));
    const Fd out(::open(QFile::encodeName(m_copy).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.fd < 0) {
        m_detail = SystemError();
        m_state = State::NoCopy;
    }
    if (out.fd < 0 || !Read(in.fd, out.fd))
        m_copy.clear();
}

// Sets the state and the detail when it fails.
bool CRestoreSource::Read(int from, int to)
{
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_detail = SystemError();
            m_state = State::Unreadable;
            return false;
        }
        if (n == 0)
            return true;
        if (!WriteAll(to, buffer.data(), n)) {
            m_detail = SystemError();
            m_state = State::NoCopy;
            return false;
        }
    }
}

QString CRestoreSource::Reason() const
{
    switch (m_state) {
    case State::Copied:
        return {};
    case State::Missing:
        return QStringLiteral("文件不存在或无法打开");
    case State::NotAFile:
        return QStringLiteral("不是普通文件（文件夹、管道或设备）");
    case State::ShopData:
        return QStringLiteral("这是本店正在使用的数据文件");
    case State::Unreadable:
        return QStringLiteral("读取文件失败");
    case State::NoCopy:
        return QStringLiteral("无法在程序文件夹中写入恢复用的副本");
    }
    return {};
}
