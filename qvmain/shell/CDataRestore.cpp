#include "CDataRestore.h"

#include "CBusyGuard.h"
#include "CQVMainServices.h"
#include "CRestoreSource.h"
#include "CheckAside.h"
#include "RestoreRows.h"

#include <CSuperLog.h>
#include <CUtil.h>
#include <CompareVersion.h>
#include <SchemaCreator.h>
#include <TaskProgress.h>

#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace {

constexpr int kWriteCacheKiB = 256 * 1024;

// The file layer the main connection reads data.db through (a test's
// faulty one, say): the restore writes the file through the same.
QByteArray VfsOf(const CppSQLite3DB& db)
{
    sqlite3_vfs* vfs = nullptr;
    if (!db.handle() || sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_VFS_POINTER, &vfs) != SQLITE_OK ||
        !vfs || vfs == sqlite3_vfs_find(nullptr))
        return {};
    return QByteArray(vfs->zName);
}

// A data.db still in WAL mode (another connection kept a start from
// switching it; the main connection keeps it so until the restart) takes
// no page of another size than its own: the engine says "read-only". The
// new shop, the restore's own file, takes data.db's page size instead.
void FitPageSize(CppSQLite3DB& data, const QString& copy)
{
    const QString mode = data.execScalarStr(QStringLiteral("pragma main.journal_mode"));
    if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return;
    const int size = data.execScalar(QStringLiteral("pragma main.page_size"));
    CppSQLite3DB shop;
    shop.open(copy);
    if (shop.execScalar(QStringLiteral("pragma page_size")) == size)
        return;
    shop.execDML(QStringLiteral("pragma page_size=%1").arg(size));
    shop.execDML(QStringLiteral("vacuum"));
}

}  // namespace

CDataRestore::CDataRestore(CQVMainServices& main, QString programVersion)
    : m_main(main),
      m_programVersion(programVersion.isEmpty() ? CUtil::GetFileVersion() : std::move(programVersion)),
      m_folder(main.m_strAppFolder),
      m_dataFile(main.m_strAppFolder + QStringLiteral("data.db")),
      m_dataVfs(VfsOf(main.m_db)),
      m_keeper(main.Backups(QStringLiteral("data.db")))
{
}

CDataRestore::Outcome CDataRestore::Restore(const QString& backupFile)
{
    TaskProgress unwatched;
    return Restore(backupFile, unwatched);
}

CDataRestore::Outcome CDataRestore::Restore(const QString& backupFile, TaskProgress& progress)
{
    m_error.clear();
    m_refusal.clear();
    m_keptCopy.clear();
    m_scriptsRan = false;
    m_candidate = {};
    const auto refuse = [this, &backupFile](const QString& reason, const QString& detail) {
        m_refusal = reason;
        m_error = detail;
        DropKept();
        m_candidate.DropFresh();
        CSuperLog::WriteLog(QStringLiteral("拒绝恢复 %1：%2（%3）").arg(backupFile, reason, detail), LOG_LEVEL_INFO,
                            true);
        return Outcome::NotABackup;
    };
    // What is checked and what is restored is this one reading of the file.
    progress.Step(ReadingStep());
    const CRestoreSource source(backupFile, m_dataFile, m_folder, &progress);
    if (progress.Cancelled())
        return Cancelled();
    if (source.Result() == CRestoreSource::State::NoCopy) {
        m_error = source.Reason() + QStringLiteral("：") + source.Detail();
        return Outcome::Failed;
    }
    if (source.Result() != CRestoreSource::State::Copied)
        return refuse(source.Reason(), source.Detail());
    progress.Step(CheckingStep());
    m_candidate =
        CRestoreCandidate::Check(source.Copy(), m_programVersion, m_folder, CRestoreCandidate::QuickCheck::Later);
    if (progress.Cancelled())
        return Cancelled();
    if (!m_candidate.IsGood())
        return refuse(m_candidate.Reason(), m_candidate.Detail());
    // data.db stays as it is from its copy to its replacement: no timer job
    // starts on it, and the window waits behind the progress.
    const CBusyGuard hold(m_main);
    // The data being replaced stays, under a name no later restore takes:
    // its pages now, their sync and check beside the move.
    progress.Step(KeepingStep());
    if (!m_keeper.CopyBeforeRestore(m_keptCopy, m_error, &progress)) {
        m_candidate.DropFresh();
        return progress.Cancelled() ? Cancelled() : Outcome::Failed;
    }
    // The shop's rows go into a new shop the program made itself: nothing of
    // the file's own schema reaches data.db.
    progress.Step(MovingStep());
    const Moved moved = MoveBeside(source.Copy(), progress);
    if (progress.Cancelled())
        return Cancelled();
    // A file the quick check finds damaged is told so, whatever the move met.
    if (!moved.fileGood) {
        m_candidate.Damaged(moved.fileDetail);
        return refuse(m_candidate.Reason(), m_candidate.Detail());
    }
    switch (moved.rows.result) {
    case RestoreRows::Result::Moved:
        break;
    case RestoreRows::Result::Cancelled:
        return Cancelled();
    case RestoreRows::Result::Damaged:
        return refuse(CRestoreCandidate::ReasonOf(CRestoreCandidate::Verdict::Damaged), moved.rows.detail);
    case RestoreRows::Result::Mismatch:
        return refuse(QStringLiteral("备份文件中表 %1 的数据不符合本程序的表定义").arg(moved.rows.table),
                      moved.rows.detail);
    case RestoreRows::Result::TooCostly:
        return refuse(QStringLiteral("备份文件中表 %1 的数据超出了本程序能读取的范围").arg(moved.rows.table),
                      moved.rows.detail);
    case RestoreRows::Result::Full:
        return refuse(CRestoreSource::DiskFullReason(), moved.rows.detail);
    case RestoreRows::Result::Failed:
        return Failed(moved.rows.detail);
    }
    if (!moved.keptGood)
        return Failed(moved.keptDetail);
    if (!m_candidate.ForeignText().isEmpty())
        CSuperLog::WriteLog(QStringLiteral("恢复 %1：%2（%3）")
                                .arg(backupFile, m_candidate.ForeignText(), m_candidate.Foreign().join(QLatin1Char(','))),
                            LOG_LEVEL_INFO, true);
    Upgrade(progress);
    progress.Uncancellable(WritingWhy());
    // A cancel that came before the line was drawn still counts.
    if (progress.Cancelled())
        return Cancelled();
    return Replace(m_candidate.FreshShop(), progress);
}

CDataRestore::Moved CDataRestore::MoveBeside(const QString& copy, TaskProgress& progress)
{
    Moved m;
    const auto fileCheck = [copy](QString& detail, const std::function<bool()>& stop) {
        return CDataBackup::QuickCheck(copy, detail, stop);
    };
    const auto keptCheck = [kept = m_keptCopy](QString& detail, const std::function<bool()>& stop) {
        return CDataBackup::FinishKept(kept, detail, stop);
    };
    CheckAside file(m_candidate.QuickCheckDue() ? CheckAside::Job(fileCheck) : CheckAside::Job(), progress);
    CheckAside kept(keptCheck, progress);
    m.rows = RestoreRows::Move(copy, m_candidate.FreshShop(), &progress,
                               m_candidate.QuickCheckDue() ? RestoreRows::Checked::Quick : RestoreRows::Checked::No);
    // Only a whole move needs the kept copy; a refusal still waits for the
    // file's verdict, which comes first.
    if (m.rows.result != RestoreRows::Result::Moved)
        kept.Stop();
    if (m.rows.result == RestoreRows::Result::Cancelled)
        file.Stop();
    m.fileGood = file.Passed(m.fileDetail);
    m.keptGood = kept.Passed(m.keptDetail);
    return m;
}

void CDataRestore::Upgrade(TaskProgress& progress)
{
    if (CompareVersion(m_candidate.Version(), m_programVersion) != -1)
        return;
    // An older shop's rows in the program's tables, upgraded as the start-up
    // upgrades an older shop. A failed upgrade is logged; the next start
    // compares the versions again and runs the scripts then.
    progress.Step(UpgradingStep());
    try {
        CppSQLite3DB shop;
        CppSQLite3DB cfg;
        shop.open(m_candidate.FreshShop());
        cfg.open(m_candidate.ScratchFolder() + QStringLiteral("syscfg"));
        SchemaCreator(shop, cfg, m_folder).UpdateByScripts(CSysBLL().GetAppVersion(shop));
        m_scriptsRan = true;
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(QStringLiteral("恢复数据后升级数据库失败：%1").arg(e.errorMessage()), LOG_LEVEL_ERROR, true);
    }
}

CDataRestore::Outcome CDataRestore::Replace(const QString& copy, TaskProgress& progress)
{
    progress.Step(WritingStep());
    CppSQLite3DB data;
    try {
        data.open(m_dataFile, m_dataVfs);
        // Every page of data.db changes in the one transaction: a cache that
        // holds them spares the pager a spill, and with it a sync of the
        // journal, every few megabytes.
        data.execDML(QStringLiteral("pragma cache_size=-%1").arg(kWriteCacheKiB));
        FitPageSize(data, copy);
    } catch (const CppSQLite3Exception& e) {
        m_error = e.errorMessage();
        m_candidate.DropFresh();
        return Outcome::Failed;
    }
    const bool written = CDataBackup::RestoreInto(data.handle(), copy, m_error, &progress);
    m_candidate.DropFresh();
    return written ? Outcome::Restored : Outcome::Failed;
}

CDataRestore::Outcome CDataRestore::Cancelled()
{
    DropKept();
    m_candidate.DropFresh();
    m_error = QStringLiteral("已取消");
    return Outcome::Cancelled;
}

CDataRestore::Outcome CDataRestore::Failed(const QString& error)
{
    DropKept();
    m_candidate.DropFresh();
    m_error = error;
    return Outcome::Failed;
}

void CDataRestore::DropKept()
{
    // The copy kept of data.db is of data that stays: it would only clutter
    // the backup folder, finished or not.
    if (!m_keptCopy.isEmpty()) {
        QFile::remove(m_keptCopy);
        QFile::remove(m_keptCopy + QStringLiteral(".part"));
    }
    m_keptCopy.clear();
}

bool CDataRestore::Backup(const QString& target)
{
    TaskProgress unwatched;
    return Backup(target, unwatched);
}

bool CDataRestore::Backup(const QString& target, TaskProgress& progress)
{
    m_error.clear();
    progress.Step(CopyingStep());
    return CDataBackup::CheckedCopy(m_dataFile, target, QStringLiteral("data"), nullptr, m_error, &progress);
}

QString CDataRestore::RefusedText(const QString& what) const
{
    return QStringLiteral("%1不能恢复：%2。\n原数据未改变。").arg(what, Refusal());
}

QString CDataRestore::RestoredText() const
{
    QString text = QStringLiteral("数据恢复成功！钧衡簿软件稍后会重新启动！\n原来的数据已保留为：\n%1")
                       .arg(QDir::toNativeSeparators(m_keptCopy));
    if (const QString foreign = m_candidate.ForeignText(); !foreign.isEmpty())
        text += QStringLiteral("\n%1。").arg(foreign);
    return text;
}
