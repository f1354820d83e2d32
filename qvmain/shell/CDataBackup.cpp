#include "CDataBackup.h"

#include "ShellNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

// A writer that holds the file for longer (it spilled uncommitted pages
// into it) makes the copy fail rather than hold up the start for long.
constexpr int kBusyMs = 1000;
constexpr int kBusyRetries = 5;

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, CloseDb>;

bool OpenDb(const QString& path, int flags, DbHandle& out, QString& error)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    out.reset(db);
    if (rc != SQLITE_OK) {
        error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        return false;
    }
    sqlite3_busy_timeout(db, kBusyMs);
    return true;
}

QString Prefix(CDataBackup::Kind kind)
{
    return kind == CDataBackup::Kind::Startup ? QStringLiteral("dataOn_") : QStringLiteral("data_");
}

// The copies the program makes itself; any other name is no kind.
QString KindOf(const QString& name)
{
    static const QRegularExpression startup(QStringLiteral("^dataOn_\\d{8}\\.db$"));
    static const QRegularExpression exit(QStringLiteral("^data_\\d{8}\\.db$"));
    if (startup.match(name).hasMatch())
        return QStringLiteral("dataOn_");
    if (exit.match(name).hasMatch())
        return QStringLiteral("data_");
    return {};
}

}  // namespace

CDataBackup::CDataBackup(QString sourceFile, const QString& root, std::function<QDateTime()> clock)
    : m_source(std::move(sourceFile)), m_clock(std::move(clock))
{
    QString base = QDir::cleanPath(root);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    m_folder = base + ShellNames::kBackupFolder + QLatin1Char('/');
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTime(); };
}

QString CDataBackup::FileName(Kind kind, const QDate& day) const
{
    return m_folder + Prefix(kind) + day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".db");
}

bool CDataBackup::Copy(Kind kind, QString& copyPath, QString& error) const
{
    error.clear();
    if (!QFileInfo(m_source).isFile())
        return false;
    if (!QDir().mkpath(m_folder)) {
        error = QStringLiteral("无法建立备份文件夹 %1").arg(m_folder);
        return false;
    }
    const QString target = FileName(kind, m_clock().date());
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    if (!OnlineBackup(m_source, part, error) || !QuickCheck(part, error)) {
        QFile::remove(part);
        return false;
    }
    // rename() replaces the day's earlier copy in one step.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
        error = QStringLiteral("无法写入备份文件 %1").arg(target);
        QFile::remove(part);
        return false;
    }
    copyPath = target;
    return true;
}

bool CDataBackup::OnlineBackup(const QString& source, const QString& target, QString& error)
{
    // Read-write without create: a missing file is an error, and a hot
    // journal left by a crash is rolled back before the pages are read.
    DbHandle src;
    DbHandle dst;
    if (!OpenDb(source, SQLITE_OPEN_READWRITE, src, error))
        return false;
    if (!OpenDb(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, dst, error))
        return false;
    sqlite3_backup* backup = sqlite3_backup_init(dst.get(), "main", src.get(), "main");
    if (!backup) {
        error = QString::fromUtf8(sqlite3_errmsg(dst.get()));
        return false;
    }
    int rc = SQLITE_OK;
    for (int tries = 0; tries < kBusyRetries; ++tries) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        sqlite3_sleep(100);
    }
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        error = QString::fromUtf8(sqlite3_errstr(rc));
        return false;
    }
    const int finished = sqlite3_errcode(dst.get());
    if (finished != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(dst.get()));
        return false;
    }
    return true;
}

bool CDataBackup::QuickCheck(const QString& file, QString& error)
{
    DbHandle db;
    if (!OpenDb(file, SQLITE_OPEN_READONLY, db, error))
        return false;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db.get(), "PRAGMA quick_check;", -1, &raw, nullptr) != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(db.get()));
        return false;
    }
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    if (sqlite3_step(stmt.get()) != SQLITE_ROW) {
        error = QString::fromUtf8(sqlite3_errmsg(db.get()));
        return false;
    }
    const QString answer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0)));
    if (answer != QLatin1String("ok") || sqlite3_step(stmt.get()) == SQLITE_ROW) {
        error = QStringLiteral("备份文件检查未通过：%1").arg(answer);
        return false;
    }
    return true;
}

int CDataBackup::Prune() const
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
    const QDateTime now = m_clock();
    int removed = 0;
    for (const QFileInfo& f : files) {
        if (!f.fileName().contains(QStringLiteral(".db")))
            continue;
        const QString kind = KindOf(f.fileName());
        if (!kind.isEmpty() && newest.value(kind).fileName() == f.fileName())
            continue;
        if (f.lastModified().msecsTo(now) <= kKeepMs)
            continue;
        // A file that cannot be removed is passed over.
        if (QFile::remove(f.absoluteFilePath()))
            ++removed;
    }
    return removed;
}
