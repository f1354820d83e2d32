#include "CDataBackup.h"

#include "CheckedBytes.h"
#include "LastCopyRecord.h"
#include "ShellNames.h"

#include <CSuperLog.h>
#include <EngineReason.h>
#include <SqliteHandle.h>
#include <SqliteJournal.h>
#include <SqlitePageCopy.h>
#include <TaskProgress.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace {

constexpr int kBusyRetries = 5;
const QString kCancelled = QStringLiteral("已取消");

using DbHandle = SqliteHandle::Db;

bool OpenDb(const QString& path, int flags, DbHandle& out, QString& error)
{
    // A second, not the connections' five: a writer that holds the file
    // for longer (it spilled uncommitted pages into it) makes the copy fail
    // rather than hold up the start for long.
    constexpr int kCopyBusyMs = 1000;
    const int rc = SqliteHandle::Open(path, flags, out, kCopyBusyMs);
    if (rc != SQLITE_OK) {
        error = EngineReason::OfDatabase(out.get(), rc, path);
        return false;
    }
    return true;
}

QString KindPart(CDataBackup::Kind kind)
{
    return kind == CDataBackup::Kind::Startup ? QStringLiteral("On_") : QStringLiteral("_");
}

const QString kRestoreKind = QStringLiteral("dataRestore_");

// The copies the program makes itself: "<stem>On_" or "<stem>_" and a day,
// or the copy taken before a restore; any other name is no kind.
QString KindOf(const QString& name)
{
    static const QRegularExpression copy(QStringLiteral("^(data|syscfg)(On)?_\\d{8}\\.db$"));
    static const QRegularExpression kept(QStringLiteral("^dataRestore_\\d{8}_\\d{6}(_\\d+)?\\.db$"));
    if (kept.match(name).hasMatch())
        return kRestoreKind;
    const QRegularExpressionMatch m = copy.match(name);
    return m.hasMatch() ? m.captured(1) + m.captured(2) + QLatin1Char('_') : QString();
}

// The database whose pruning removes the file: syscfg's own copies go with
// syscfg, every other file of the folder with data.db.
QString OwnerOf(const QString& name)
{
    return KindOf(name).startsWith(QLatin1String("syscfg")) ? QStringLiteral("syscfg") : QStringLiteral("data");
}

bool IsCopyOf(const QString& name, const QString& stem)
{
    const QString kind = KindOf(name);
    return kind == stem + QLatin1Char('_') || kind == stem + QStringLiteral("On_");
}

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// One integer of a query; false with the engine's text on any failure.
bool Scalar(sqlite3* db, const QString& sql, const QString& bind, qint64& out, QString& error)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &raw, nullptr) != SQLITE_OK) {
        error = EngineReason::OfDatabase(db);
        return false;
    }
    Statement stmt(raw, sqlite3_finalize);
    if (!bind.isNull()) {
        const QByteArray text = bind.toUtf8();
        sqlite3_bind_text(stmt.get(), 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(stmt.get()) != SQLITE_ROW) {
        error = EngineReason::OfDatabase(db);
        return false;
    }
    out = sqlite3_column_int64(stmt.get(), 0);
    return true;
}

// One text of a query; false with the engine's text on any failure.
bool ScalarText(sqlite3* db, const char* sql, QString& out, QString& error)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        error = EngineReason::OfDatabase(db);
        return false;
    }
    Statement stmt(raw, sqlite3_finalize);
    const int rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        error = EngineReason::OfDatabase(db);
        return false;
    }
    out = rc == SQLITE_ROW ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0)))
                           : QString();
    return true;
}

// Every page of src into dst, in one write transaction of dst that the
// engine rolls back when a step fails or the progress is cancelled; waits a
// little for other writers.
bool CopyPages(sqlite3* dst, sqlite3* src, QString& error, TaskProgress* progress)
{
    sqlite3_backup* backup = sqlite3_backup_init(dst, "main", src, "main");
    if (!backup) {
        error = EngineReason::OfDatabase(dst);
        return false;
    }
    const int rc = SqlitePageCopy::Run(backup, src, progress, kBusyRetries - 1);
    sqlite3_backup_finish(backup);
    if (rc == SQLITE_INTERRUPT && progress && progress->Cancelled()) {
        error = kCancelled;
        return false;
    }
    if (rc != SQLITE_DONE) {
        error = EngineReason::OfDatabase(dst, rc);
        return false;
    }
    const int finished = sqlite3_errcode(dst);
    if (finished != SQLITE_OK) {
        error = EngineReason::OfDatabase(dst);
        return false;
    }
    return true;
}

// What a failed query says of the file: no database at all, or a damaged one.
CDataBackup::CopyState FailureOf(sqlite3* db)
{
    return db && (sqlite3_errcode(db) & 0xff) == SQLITE_NOTADB ? CDataBackup::CopyState::Foreign
                                                                : CDataBackup::CopyState::Damaged;
}

// The required tables are there; bills counted when asked.
CDataBackup::CopyState ReadContent(const QString& file, const QString& stem, qint64* bills, QString& error)
{
    using State = CDataBackup::CopyState;
    DbHandle db;
    if (!OpenDb(file, SQLITE_OPEN_READONLY, db, error))
        return FailureOf(db.get());
    for (const QString& table : CDataBackup::RequiredTables(stem)) {
        qint64 found = 0;
        if (!Scalar(db.get(), QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?"),
                    table, found, error))
            return FailureOf(db.get());
        if (found == 0) {
            error = QStringLiteral("备份文件中没有表 %1").arg(table);
            return State::Foreign;
        }
    }
    if (!bills)
        return State::Good;
    *bills = 0;
    if (stem != QLatin1String("data"))
        return State::Good;
    for (const char* table : {"SaleBills", "PurBills"}) {
        qint64 count = 0;
        if (!Scalar(db.get(), QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)), QString(), count,
                    error))
            return FailureOf(db.get());
        *bills += count;
    }
    return State::Good;
}

// A database file's bytes as they lie, when they are its database: in
// rollback-journal mode by its header, with neither -wal nor -journal
// beside it, copied under the engine's shared lock through its own file
// layer (CheckedBytes::CopyOpen), so they are one committed state. The
// engine's own copy would hold the same pages, at the cost of moving each
// through two caches.
enum class Plain { Copied, No, Cancelled };

Plain PlainBytes(const QString& source, const QString& target, QString& error, TaskProgress* progress)
{
    const auto beside = [](const QString& path) {
        return QFileInfo::exists(path + QStringLiteral("-wal")) || QFileInfo::exists(path + QStringLiteral("-journal"));
    };
    if (beside(source))
        return Plain::No;
    QString words;
    const CheckedBytes::Result result = CheckedBytes::CopyOpen(source, target, words, progress);
    if (result == CheckedBytes::Result::Cancelled) {
        error = kCancelled;
        return Plain::Cancelled;
    }
    if (result != CheckedBytes::Result::Copied)
        return Plain::No;
    // The header is read of the copy: a descriptor of the source itself,
    // closed, would drop the locks of the connections to it. A header that
    // says WAL, or a journal or -wal come meanwhile: the engine judges them.
    if (!CheckedBytes::RollbackHeader(target) || beside(source)) {
        QFile::remove(target);
        return Plain::No;
    }
    return Plain::Copied;
}

// The file's (or folder's) bytes and name on the disk.
bool SyncFile(const QString& path, QString& error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (!synced)
        error = QStringLiteral("无法写入备份文件 %1：%2").arg(path, EngineReason::OfSystem(errno));
    if (fd >= 0)
        ::close(fd);
    return synced;
}

// Owner-only: the books are nobody else's business.
void OwnerOnly(const QString& path, mode_t mode)
{
    ::chmod(QFile::encodeName(path).constData(), mode);
}

}  // namespace

CDataBackup::CDataBackup(QString sourceFile, const QString& root, std::function<QDateTime()> clock)
    : m_source(std::move(sourceFile)), m_clock(std::move(clock))
{
    m_folder = FolderFor(root, QFileInfo(m_source).absolutePath());
    m_stem = StemOf(m_source);
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTime(); };
}

QString CDataBackup::SharedFolder(const QString& root)
{
    QString base = QDir::cleanPath(root);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + ShellNames::kBackupFolder + QLatin1Char('/');
}

QString CDataBackup::FolderFor(const QString& root, const QString& programFolder)
{
    const QFileInfo info(programFolder);
    QString path = info.canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(info.absoluteFilePath());
    // The name for a person looking into the folder, the hash to tell two
    // folders of one name apart.
    QString name = QFileInfo(path).fileName();
    static const QRegularExpression unsafe(QStringLiteral("[^\\w\\-]"), QRegularExpression::UseUnicodePropertiesOption);
    name.replace(unsafe, QStringLiteral("_"));
    name.truncate(40);
    if (name.isEmpty())
        name = QStringLiteral("jhb");
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    return SharedFolder(root) + name + QLatin1Char('-') + QString::fromLatin1(hash) + QLatin1Char('/');
}

QString CDataBackup::FileName(Kind kind, const QDate& day) const
{
    return m_folder + m_stem + KindPart(kind) + day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".db");
}

QString CDataBackup::StemOf(const QString& sourceFile)
{
    const QString name = QFileInfo(sourceFile).fileName();
    return name == QLatin1String("syscfg") ? name : QStringLiteral("data");
}

QStringList CDataBackup::RequiredTables(const QString& stem)
{
    // Tables every version of the program has made: a file without them
    // is an empty or foreign database, however well it checks.
    if (stem == QLatin1String("syscfg"))
        return {QStringLiteral("OperateInfo")};
    return {QStringLiteral("SaleBills"), QStringLiteral("PurBills"), QStringLiteral("Products"),
            QStringLiteral("SystemInfo")};
}

CDataBackup::CopyState CDataBackup::CheckContent(const QString& file, const QString& stem, qint64* bills,
                                                  QString& error)
{
    return ReadContent(file, stem, bills, error);
}

CDataBackup::CopyState CDataBackup::CheckCopy(const QString& file, const QString& stem, qint64* bills,
                                               QString& error)
{
    const CopyState content = ReadContent(file, stem, bills, error);
    if (content != CopyState::Good)
        return content;
    return QuickCheck(file, error) ? CopyState::Good : CopyState::Damaged;
}

QStringList CDataBackup::CopiesOf(const QStringList& folders, const QString& stem)
{
    QFileInfoList files;
    for (const QString& folder : folders)
        files += QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks);
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() > b.lastModified();
    });
    QStringList out;
    for (const QFileInfo& f : files)
        if (IsCopyOf(f.fileName(), stem))
            out << f.absoluteFilePath();
    return out;
}

bool CDataBackup::Copy(Kind kind, QString& copyPath, QString& error, qint64* bills, TaskProgress* progress) const
{
    error.clear();
    if (!QFileInfo(m_source).isFile() || !PrepareFolder(error))
        return false;
    const LastCopyRecord record(m_folder, m_stem);
    // Only a start may pass: the exit copy is the one of the day's work.
    if (const std::optional<LastCopyRecord::Kept> kept =
            kind == Kind::Startup ? record.Unchanged(m_source) : std::nullopt) {
        CSuperLog::WriteLog(QStringLiteral("%1 未改变，沿用备份 %2").arg(m_source, kept->copy), LOG_LEVEL_INFO, true);
        copyPath = kept->copy;
        if (bills)
            *bills = kept->bills;
        return true;
    }
    // Read before the copy: a write meanwhile makes the record not match.
    const std::optional<QString> state = LastCopyRecord::SourceState(m_source);
    const QString target = FileName(kind, m_clock().date());
    qint64 copied = 0;
    if (!CheckedCopy(m_source, target, m_stem, &copied, error, progress)) {
        // The day's copy the record named may have been replaced.
        record.Forget();
        return false;
    }
    record.Write(state, target, copied);
    if (bills)
        *bills = copied;
    copyPath = target;
    return true;
}

QString CDataBackup::KeptName() const
{
    const QString stamp = kRestoreKind + m_clock().toString(QStringLiteral("yyyyMMdd_hhmmss"));
    QString target = m_folder + stamp + QStringLiteral(".db");
    for (int n = 2; QFileInfo::exists(target) || QFileInfo::exists(target + QStringLiteral(".part")); ++n)
        target = m_folder + stamp + QStringLiteral("_%1.db").arg(n);
    return target;
}

bool CDataBackup::KeepBeforeRestore(QString& keptAs, QString& error, TaskProgress* progress) const
{
    error.clear();
    if (!PrepareFolder(error))
        return false;
    const QString target = KeptName();
    if (!CheckedCopy(m_source, target, m_stem, nullptr, error, progress))
        return false;
    keptAs = target;
    return true;
}

bool CDataBackup::CopyBeforeRestore(QString& keptAs, QString& error, TaskProgress* progress) const
{
    error.clear();
    if (!PrepareFolder(error))
        return false;
    const QString target = KeptName();
    const QString part = target + QStringLiteral(".part");
    bool copied = false;
    switch (PlainBytes(m_source, part, error, progress)) {
    case Plain::Copied:
        copied = true;
        break;
    case Plain::Cancelled:
        break;
    case Plain::No:
        copied = OnlineBackup(m_source, part, error, progress, Sync::Later);
        break;
    }
    if (copied && progress && progress->Cancelled()) {
        error = kCancelled;
        copied = false;
    }
    if (!copied) {
        QFile::remove(part);
        return false;
    }
    keptAs = target;
    return true;
}

bool CDataBackup::FinishKept(const QString& keptAs, QString& error, const std::function<bool()>& stop)
{
    const QString part = keptAs + QStringLiteral(".part");
    const auto finished = [&] {
        // On the disk before data.db changes: the copy is the old data's
        // only one then.
        if (!SyncFile(part, error) || CheckContent(part, QStringLiteral("data"), nullptr, error) != CopyState::Good ||
            !QuickCheck(part, error, stop))
            return false;
        if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(keptAs).constData()) != 0) {
            error = QStringLiteral("无法写入备份文件 %1：%2").arg(keptAs, EngineReason::OfSystem(errno));
            return false;
        }
        return SyncFile(QFileInfo(keptAs).absolutePath(), error);
    };
    if (finished())
        return true;
    QFile::remove(part);
    QFile::remove(keptAs);
    return false;
}

bool CDataBackup::PrepareFolder(QString& error) const
{
    const QString shared = QDir::cleanPath(m_folder + QStringLiteral(".."));
    const bool sharedExisted = QFileInfo(shared).isDir();
    if (!QDir().mkpath(m_folder)) {
        error = QStringLiteral("无法建立备份文件夹 %1").arg(m_folder);
        return false;
    }
    // Also a folder an older version left open to everyone. The folder of
    // all program folders lists their names: owner-only when made here.
    OwnerOnly(m_folder, 0700);
    if (!sharedExisted)
        OwnerOnly(shared, 0700);
    const QString label = m_folder + ShellNames::kBackupLabelFile;
    const QByteArray owner = QFileInfo(m_source).absolutePath().toUtf8() + '\n';
    QFile file(label);
    if (file.open(QIODevice::ReadOnly) && file.readAll() == owner)
        return true;
    file.close();
    // The label only helps a person; a copy goes ahead without it.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(owner);
        file.close();
        OwnerOnly(label, 0600);
    }
    return true;
}

bool CDataBackup::CheckedCopy(const QString& source, const QString& target, const QString& stem, qint64* bills,
                              QString& error, TaskProgress* progress)
{
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    const auto checked = [&] {
        if (!OnlineBackup(source, part, error, progress))
            return false;
        if (progress)
            progress->Step(QStringLiteral("正在检查副本……"));
        if (!IsGoodCopy(part, stem, bills, error))
            return false;
        // The last moment a cancel leaves target as it was.
        if (progress && progress->Cancelled()) {
            error = kCancelled;
            return false;
        }
        return true;
    };
    if (!checked()) {
        QFile::remove(part);
        return false;
    }
    // rename() replaces an earlier file of that name in one step.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
        error = QStringLiteral("无法写入备份文件 %1：%2").arg(target, EngineReason::OfSystem(errno));
        QFile::remove(part);
        return false;
    }
    return true;
}

bool CDataBackup::OnlineBackup(const QString& source, const QString& target, QString& error,
                               TaskProgress* progress)
{
    return OnlineBackup(source, target, error, progress, Sync::OnCommit);
}

bool CDataBackup::OnlineBackup(const QString& source, const QString& target, QString& error, TaskProgress* progress,
                               Sync sync)
{
    // Read-write without create: a missing file is an error, and a hot
    // journal left by a crash is rolled back before the pages are read.
    DbHandle src;
    DbHandle dst;
    if (!OpenDb(source, SQLITE_OPEN_READWRITE, src, error))
        return false;
    // SQLite would make a new file readable by everyone; one made here
    // first keeps its owner-only mode (the journal takes the same).
    const QByteArray targetName = QFile::encodeName(target);
    if (const int fd = ::open(targetName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); fd >= 0)
        ::close(fd);
    if (!OpenDb(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, dst, error))
        return false;
    if (sync == Sync::Later &&
        sqlite3_exec(dst.get(), "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = EngineReason::OfDatabase(dst.get());
        return false;
    }
    if (!CopyPages(dst.get(), src.get(), error, progress))
        return false;
    // The pages brought the source's header, which says WAL for a data.db
    // an older copy left so: a copy in WAL mode cannot be read from a
    // read-only folder and leaves files beside itself in another.
    if (QString words; !SqliteJournal::ToRollback(dst.get(), words)) {
        CSuperLog::WriteLog(QStringLiteral("%1 journal_mode: %2").arg(target, words), LOG_LEVEL_ERROR, true);
        error = EngineReason::OfDatabase(dst.get());
        return false;
    }
    return true;
}

bool CDataBackup::RestoreInto(sqlite3* target, const QString& source, QString& error, TaskProgress* progress)
{
    DbHandle src;
    if (!target) {
        error = QStringLiteral("数据库未打开");
        return false;
    }
    if (!OpenDb(source, SQLITE_OPEN_READONLY, src, error))
        return false;
    return CopyPages(target, src.get(), error, progress);
}

bool CDataBackup::StoredVersion(const QString& file, QString& version, QString& error)
{
    DbHandle db;
    qint64 rows = 0;
    if (!OpenDb(file, SQLITE_OPEN_READONLY, db, error) ||
        !Scalar(db.get(), QStringLiteral("SELECT COUNT(*) FROM SystemInfo;"), QString(), rows, error))
        return false;
    if (rows <= 0) {
        error = QStringLiteral("备份文件中没有系统信息");
        return false;
    }
    return ScalarText(db.get(), " SELECT Version FROM SystemInfo LIMIT 1;", version, error);
}

bool CDataBackup::QuickCheck(const QString& file, QString& error)
{
    return QuickCheck(file, error, {});
}

bool CDataBackup::QuickCheck(const QString& file, QString& error, const std::function<bool()>& stop)
{
    DbHandle db;
    if (!OpenDb(file, SQLITE_OPEN_READONLY, db, error))
        return false;
    if (stop) {
        sqlite3_progress_handler(
            db.get(), 1000, [](void* asked) { return (*static_cast<const std::function<bool()>*>(asked))() ? 1 : 0; },
            const_cast<std::function<bool()>*>(&stop));
    }
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db.get(), "PRAGMA quick_check;", -1, &raw, nullptr) != SQLITE_OK) {
        error = EngineReason::OfDatabase(db.get());
        return false;
    }
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    if (const int rc = sqlite3_step(stmt.get()); rc != SQLITE_ROW) {
        error = rc == SQLITE_INTERRUPT ? kCancelled : EngineReason::OfDatabase(db.get());
        return false;
    }
    const QString answer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0)));
    if (answer != QLatin1String("ok") || sqlite3_step(stmt.get()) == SQLITE_ROW) {
        // The engine's findings are English: they go to the log.
        CSuperLog::WriteLog(QStringLiteral("quick_check %1: %2").arg(file, answer), LOG_LEVEL_ERROR, true);
        error = QStringLiteral("备份文件检查未通过：数据库文件已损坏");
        return false;
    }
    return true;
}

int CDataBackup::Prune(qint64 newBills) const
{
    const QFileInfoList files =
        QDir(m_folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name);
    // The newest copy of each kind stays, however old: it may be the only
    // one left after a long pause.
    QHash<QString, QFileInfo> newest;
    for (const QFileInfo& f : files) {
        const QString kind = KindOf(f.fileName());
        if (kind.isEmpty())
            continue;
        auto it = newest.find(kind);
        if (it == newest.end() || f.lastModified() >= it->lastModified())
            newest.insert(kind, f);
    }
    // A copy taken of a file that lost its bills must not push out the
    // last copy that still has them: the newest good copy holding more
    // bills than the new one stays too.
    QString spared;
    for (const QString& copy : CopiesOf({m_folder}, m_stem)) {
        qint64 bills = 0;
        QString ignored;
        if (ReadContent(copy, m_stem, &bills, ignored) == CopyState::Good && bills > newBills &&
            QuickCheck(copy, ignored)) {
            spared = QFileInfo(copy).fileName();
            break;
        }
    }
    const QDateTime now = m_clock();
    int removed = 0;
    for (const QFileInfo& f : files) {
        if (!f.fileName().contains(QStringLiteral(".db")))
            continue;
        const QString kind = KindOf(f.fileName());
        // Each database prunes its own copies; the other files go with
        // data.db's.
        if (OwnerOf(f.fileName()) != m_stem)
            continue;
        if (!kind.isEmpty() && newest.value(kind).fileName() == f.fileName())
            continue;
        if (f.fileName() == spared)
            continue;
        if (f.lastModified().msecsTo(now) <= kKeepMs)
            continue;
        // A file that cannot be removed is passed over.
        if (QFile::remove(f.absoluteFilePath()))
            ++removed;
    }
    return removed;
}
