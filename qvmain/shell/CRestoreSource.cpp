#include "CRestoreSource.h"

#include "CRestoreCandidate.h"

#include "CheckedBytes.h"

#include <SqliteSnapshot.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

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

// The bytes of the database the file's header describes: its page count
// times its page size when the count is current (the engine keeps it so
// since 2010, and then reads no page beyond it); else the file's size,
// which the engine then goes by.
qint64 DatabaseBytes(int fd, qint64 fileSize)
{
    unsigned char h[100];
    if (::pread(fd, h, sizeof h, 0) != ssize_t(sizeof h) || std::memcmp(h, "SQLite format 3", 16) != 0)
        return fileSize;
    const auto u32 = [&h](int at) {
        return quint32(h[at]) << 24 | quint32(h[at + 1]) << 16 | quint32(h[at + 2]) << 8 | quint32(h[at + 3]);
    };
    const qint64 size = h[16] == 0 && h[17] == 1 ? 65536 : qint64(h[16]) << 8 | h[17];
    const quint32 pages = u32(28);
    if (size < 512 || (size & (size - 1)) != 0 || pages == 0 || u32(24) != u32(92))
        return fileSize;
    return size * pages;
}

// Whether the bytes copied are already what the engine would copy of
// them: a database in rollback-journal mode, with no -wal or -journal
// copied beside it for the engine to read or judge.
bool ReadAsTheyLie(const QString& bytes)
{
    return !QFileInfo::exists(bytes + QStringLiteral("-wal")) &&
           !QFileInfo::exists(bytes + QStringLiteral("-journal")) && CheckedBytes::RollbackHeader(bytes);
}

qint64 Megabytes(qint64 bytes, bool up) { return (bytes + (up ? (1 << 20) - 1 : 0)) >> 20; }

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

CRestoreSource::CRestoreSource(const QString& chosen, const QString& dataFile, const QString& programFolder,
                               TaskProgress* progress)
{
    m_state = Inspect(chosen, dataFile);
    if (m_state != State::Copied)
        return;
    // Without blocking: a pipe put in the file's place since the look above
    // must not hold the restore; what was opened is looked at once more,
    // and only that is read.
    const Fd in(::open(QFile::encodeName(chosen).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0) {
        m_detail = SystemError();
        m_state = State::Missing;
        return;
    }
    if ((m_state = Classify(st, dataFile)) != State::Copied)
        return;
    Snapshot(chosen, in.fd, st.st_size, programFolder, progress);
}

void CRestoreSource::Snapshot(const QString& chosen, int fd, qint64 fileSize, const QString& programFolder,
                              TaskProgress* progress)
{
    // The journal and the -wal by the engine's own names for them.
    const QString real = QFileInfo(chosen).canonicalFilePath();
    // Bytes beyond the database are nothing a backup holds: a file padded
    // to gigabytes is refused before anything is written. Only a write cut
    // short leaves such bytes, with its journal, which the engine judges.
    const qint64 database = DatabaseBytes(fd, fileSize);
    if (fileSize > database && !QFileInfo::exists(real + QStringLiteral("-journal"))) {
        m_state = State::Oversized;
        m_detail = QStringLiteral("文件 %1 字节，数据库 %2 字节").arg(fileSize).arg(database);
        return;
    }
    // The pages of the -wal may add to the database; the engine copies no
    // more than it reads. Two copies lie in the folder at once: the bytes
    // read and the engine's copy of them, then that and the shop's rows
    // moved into the program's own tables.
    const QFileInfo wal(real + QStringLiteral("-wal"));
    m_need = 2 * std::max(database, fileSize) + (wal.isFile() ? wal.size() : 0);
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(programFolder).constData(), &disk) == 0) {
        m_free = qint64(disk.f_bavail) * qint64(disk.f_frsize);
        if (m_free < m_need) {
            m_state = State::NoSpace;
            m_detail = QStringLiteral("需要 %1 字节，可用 %2 字节").arg(m_need).arg(m_free);
            return;
        }
    }
    m_folder = PrivateFolder(programFolder);
    if (!m_folder->isValid()) {
        m_detail = m_folder->errorString();
        m_state = State::NoCopy;
        return;
    }
    // The engine reads the bytes of the descriptor looked at, never the
    // name again: what is put in its place meanwhile is not read.
    const QString bytes = m_folder->filePath(QStringLiteral("chosen.db"));
    switch (CheckedBytes::Copy(fd, real, bytes, m_detail, progress)) {
    case CheckedBytes::Result::Copied:
        break;
    case CheckedBytes::Result::Busy:
        m_state = State::Busy;
        return;
    case CheckedBytes::Result::Unreadable:
    case CheckedBytes::Result::Cancelled:
        m_state = State::Unreadable;
        return;
    case CheckedBytes::Result::Full:
        m_state = State::DiskFull;
        return;
    case CheckedBytes::Result::Unwritable:
        m_state = State::NoCopy;
        return;
    }
    const QString copy = m_folder->filePath(QStringLiteral("candidate.db"));
    // A plain file is taken as copied: the engine's copy of it would hold
    // the same pages, one pass over the bytes later. What the engine reads
    // otherwise (a -wal, a -journal to judge, a header that says WAL) goes
    // through it.
    if (ReadAsTheyLie(bytes) && QFile::rename(bytes, copy)) {
        m_copy = copy;
        return;
    }
    using Result = SqliteSnapshot::Result;
    const Result result = SqliteSnapshot::Copy(bytes, copy, m_detail, progress);
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(bytes + QLatin1String(suffix));
    switch (result) {
    case Result::Copied:
        m_copy = copy;
        return;
    case Result::HotJournal:
        m_state = State::HotJournal;
        return;
    case Result::Busy:
        m_state = State::Busy;
        return;
    case Result::NotADatabase:
        m_state = State::NotOurs;
        return;
    case Result::Damaged:
        m_state = State::Damaged;
        return;
    case Result::Unreadable:
        m_state = State::Unreadable;
        return;
    case Result::Full:
        m_state = State::DiskFull;
        return;
    case Result::Unwritable:
        m_state = State::NoCopy;
        return;
    }
}

QString CRestoreSource::DiskFullReason()
{
    return QStringLiteral("磁盘空间不足：程序文件夹所在的磁盘已满");
}

std::unique_ptr<QTemporaryDir> CRestoreSource::PrivateFolder(const QString& programFolder)
{
    return std::make_unique<QTemporaryDir>(programFolder + QStringLiteral("restore-XXXXXX"));
}

int CRestoreSource::RemoveLeftovers(const QString& programFolder)
{
    static const QRegularExpression name(QStringLiteral("^restore-[A-Za-z0-9]{6}$"));
    int removed = 0;
    const QStringList found = QDir(programFolder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& entry : found) {
        const QString path = programFolder + entry;
        struct stat st {};
        if (!name.match(entry).hasMatch() || ::lstat(QFile::encodeName(path).constData(), &st) != 0 ||
            !S_ISDIR(st.st_mode))
            continue;
        if (QDir(path).removeRecursively())
            ++removed;
    }
    return removed;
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
    case State::NotOurs:
        return CRestoreCandidate::ReasonOf(CRestoreCandidate::Verdict::NotOurs);
    case State::Damaged:
        return CRestoreCandidate::ReasonOf(CRestoreCandidate::Verdict::Damaged);
    case State::HotJournal:
        return QStringLiteral("文件有一次未完成的写入（旁边留有同名的 -journal 文件）");
    case State::Busy:
        return QStringLiteral("文件正被其他程序写入，请稍后再试");
    case State::Oversized:
        return QStringLiteral("文件比其中的数据库大，不是完整的数据库文件");
    case State::DiskFull:
        return DiskFullReason();
    case State::NoSpace:
        return QStringLiteral("磁盘空间不足：恢复需要 %1 MB，程序文件夹所在的磁盘只有 %2 MB")
            .arg(Megabytes(m_need, true))
            .arg(Megabytes(m_free, false));
    }
    return {};
}
