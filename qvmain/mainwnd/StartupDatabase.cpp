/*
 * Examines the SQLite files of the start-up, picks a backup copy, swaps it in and words the
 * messages for each outcome. CheckFile sorts a file into a FileState, NewestBackup chooses a copy,
 * and RestoreFromBackup moves the old file aside before copying. Nothing is remembered between
 * calls: the caller carries the chosen copy, the kept name and the error text from one to the
 * next. As a restore renames the database, no connection may have it open by then.
 */
#include "StartupDatabase.h"

#include <CDataBackup.h>
#include <CRestoreCandidate.h>
#include <CSuperLog.h>
#include <CUtil.h>
#include <EngineReason.h>
#include <SqliteHandle.h>
#include <SqliteJournal.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <sqlite3.h>

#include <memory>

namespace StartupDatabase {

namespace {

// What an engine result says about the file.
FileCheck FromResult(sqlite3* db, int rc)
{
    const QString text = EngineReason::OfDatabase(db, rc);
    // The low byte of an SQLite result is its primary code, so extended codes land in the same
    // cases: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {FileState::Busy, text};
    case SQLITE_READONLY:
        return {FileState::ReadOnly, text};
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return {FileState::Damaged, text};
    default:
        // Disk errors, lack of memory and the like stay apart from Damaged, because a restore is
        // offered for damage and not for these.
        return {FileState::Failed, text};
    }
}

// The engine's findings of a damaged file are English: they go to the log.
QString DamagedText(const QString& file, const QString& answer)
{
    CSuperLog::WriteLog(QStringLiteral("quick_check %1: %2").arg(file, answer), LOG_LEVEL_ERROR, true);
    // The check statement itself succeeded, so no connection holds an error to ask about; the
    // reason is looked up by code alone.
    return EngineReason::OfDatabase(nullptr, SQLITE_CORRUPT);
}

// Runs a statement to its end; the first row's first column in firstText.
int Run(sqlite3* db, const char* sql, QString* firstText = nullptr)
{
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    // After a failed prepare SQLite leaves the statement null, so there is nothing to finalize
    // yet.
    if (rc != SQLITE_OK)
        return rc;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    bool first = true;
    // Later rows are stepped through but dropped, so of several quick_check findings only the
    // first reaches firstText.
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        if (first && firstText)
            *firstText = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0)));
        first = false;
    }
    // SQLITE_DONE becomes SQLITE_OK, so callers have one value to test for success.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A real file made and removed: permission bits alone say nothing for
// root, nor for a folder on a read-only mount.
bool FolderTakesFiles(const QString& folder)
{
    // Qt replaces the X's with an unused name and deletes the file when probe goes out of scope.
    QTemporaryFile probe(folder + QStringLiteral("/.jhb-write-check-XXXXXX"));
    return probe.open();
}

}  // namespace

FileCheck CheckFile(const QString& file, int busyMs)
{
    const QFileInfo info(file);
    // Without a writable folder there is no journal and no new file.
    if (!FolderTakesFiles(info.absolutePath()))
        return {FileState::ReadOnly, {}};
    // Comes after the folder test, so a missing file in a folder that takes no files is reported
    // as ReadOnly, not Missing.
    if (!info.exists())
        return {FileState::Missing, {}};
    SqliteHandle::Db db;
    const int opened = SqliteHandle::Open(file, SQLITE_OPEN_READWRITE, db, busyMs);
    sqlite3* raw = db.get();
    if (opened != SQLITE_OK)
        return FromResult(raw, opened);
    // SQLite falls back to reading when the file cannot be opened for
    // writing (its mode, or a read-only mount).
    if (sqlite3_db_readonly(raw, "main") == 1)
        return {FileState::ReadOnly, {}};
    // The write lock: another program's open write, or its exclusive hold,
    // shows here once the busy time-out has passed.
    if (const int rc = Run(raw, "BEGIN IMMEDIATE"); rc != SQLITE_OK)
        return FromResult(raw, rc);
    // Starts as Good and stays so only if the file has content, its schema can be read and
    // quick_check answers "ok".
    FileCheck check;
    // SQLite accepts a 0-byte file as a valid empty database, so the checks below would pass it as
    // Good.
    if (info.size() == 0) {
        check.state = FileState::Empty;
    } else if (const int rc = Run(raw, "SELECT count(*) FROM sqlite_master"); rc != SQLITE_OK) {
        // Only the query's result code matters, not the count: reading sqlite_master makes the
        // engine parse the schema.
        check = FromResult(raw, rc);
    } else {
        QString answer;
        if (const int qc = Run(raw, "PRAGMA quick_check", &answer); qc != SQLITE_OK)
            check = FromResult(raw, qc);
        else if (answer != QLatin1String("ok"))
            check = {FileState::Damaged, DamagedText(file, answer)};
    }
    // Reached by every outcome after BEGIN succeeded; it gives the write lock back, with nothing
    // written.
    Run(raw, "ROLLBACK");
    return check;
}

bool ToRollbackJournal(const QString& file)
{
    // A file not in WAL mode counts as success and leaves no log line.
    if (!SqliteJournal::IsWal(file))
        return true;
    QString error;
    if (SqliteJournal::FileToRollback(file, error)) {
        CSuperLog::WriteLog(QStringLiteral("%1 由 WAL 模式改回回滚日志模式").arg(file), LOG_LEVEL_INFO, true);
        return true;
    }
    CSuperLog::WriteLog(QStringLiteral("%1 仍为 WAL 模式：%2").arg(file, error), LOG_LEVEL_ERROR, true);
    return false;
}

BackupChoice NewestBackup(const QStringList& folders, const QString& stem, const QString& programVersion)
{
    const QString version = programVersion.isEmpty() ? CUtil::GetFileVersion() : programVersion;
    BackupChoice choice;
    // Relies on CopiesOf listing the newest first: the first copy that passes ends the search.
    for (const QString& copy : CDataBackup::CopiesOf(folders, stem)) {
        QString refusal;
        if (stem == QLatin1String("data")) {
            const CRestoreCandidate candidate = CRestoreCandidate::Check(copy, version);
            if (candidate.IsGood()) {
                choice.file = copy;
                choice.bills = candidate.Bills();
                return choice;
            }
            refusal = candidate.Reason();
        } else {
            QString error;
            // CheckCopy fills choice.bills directly, so bills has a meaning only when file is set.
            const CDataBackup::CopyState state = CDataBackup::CheckCopy(copy, stem, &choice.bills, error);
            if (state == CDataBackup::CopyState::Good) {
                choice.file = copy;
                return choice;
            }
            // Any state other than Good or Foreign is worded as damaged.
            refusal = CRestoreCandidate::ReasonOf(state == CDataBackup::CopyState::Foreign
                                                      ? CRestoreCandidate::Verdict::NotOurs
                                                      : CRestoreCandidate::Verdict::Damaged);
        }
        // Only the first refusal is kept. If the newest copy is foreign, the next damaged and the
        // third good, file names the third and refused the newest.
        if (choice.refused.isEmpty()) {
            choice.refused = copy;
            choice.refusal = refusal;
        }
    }
    return choice;
}

bool RestoreFromBackup(const QString& dataFile, const QString& backup, const QDateTime& now, QString& keptAs,
                       QString& error)
{
    const bool hadFile = QFile::exists(dataFile);
    keptAs = hadFile ? dataFile + QStringLiteral(".damaged-") + now.toString(QStringLiteral("yyyyMMdd-hhmmss"))
                     : QString();
    // QFile::rename does not overwrite, so a name already taken fails here too, before anything
    // has changed and with nothing to undo.
    if (hadFile && !QFile::rename(dataFile, keptAs)) {
        error = QStringLiteral("无法把 %1 改名为 %2").arg(QDir::toNativeSeparators(dataFile),
                                                       QDir::toNativeSeparators(keptAs));
        keptAs.clear();
        return false;
    }
    // The journal of the damaged file belongs to it, not to the copy (one
    // without its file is moved aside all the same).
    const QString journal = dataFile + QStringLiteral("-journal");
    // SQLite looks for a journal under the database's name plus "-journal", so this name keeps the
    // pair together. Left in place, the old journal could be rolled back into the restored copy.
    const QString keptJournal =
        (hadFile ? keptAs : dataFile + QStringLiteral(".orphan-") + now.toString(QStringLiteral("yyyyMMdd-hhmmss"))) +
        QStringLiteral("-journal");
    if (QFile::exists(journal))
        QFile::rename(journal, keptJournal);
    if (CDataBackup::OnlineBackup(backup, dataFile, error))
        return true;
    // Undoes the steps in turn. What the failed copy left must go first, because the rename back
    // would not replace an existing file.
    QFile::remove(dataFile);
    if (hadFile)
        QFile::rename(keptAs, dataFile);
    // Tests the kept name, so an orphan journal also returns when there was no data file.
    if (QFile::exists(keptJournal))
        QFile::rename(keptJournal, journal);
    // Cleared so the caller does not announce a kept file after a failed restore.
    keptAs.clear();
    return false;
}

QString OfferText(const QString& failedFile, const QString& error, const QString& backup)
{
    const QFileInfo copy(backup);
    // The multi-argument arg() fills all places in one pass, so a "%1" inside a path or error text
    // is not taken for a placeholder.
    return QStringLiteral("无法打开数据文件 %1：\n%2\n\n备份文件夹中有最近的备份：\n%3（%4）\n\n"
                          "是否用这个备份恢复数据？原来的数据文件会改名保留。")
        .arg(QDir::toNativeSeparators(failedFile), error, QDir::toNativeSeparators(backup),
             copy.lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm")));
}

namespace {

QString MissingText(const QString& dataFile, bool empty)
{
    const QString what = empty ? QStringLiteral("数据文件 %1 是空的（0 字节）。") : QStringLiteral("没有找到数据文件 %1。");
    return what.arg(QDir::toNativeSeparators(dataFile));
}

}  // namespace

QString MissingOfferText(const QString& dataFile, bool empty, const QString& backup, qint64 bills)
{
    const QFileInfo copy(backup);
    // arg() applies to the second literal alone; the first part is already filled in and is not
    // scanned again.
    return MissingText(dataFile, empty) +
           QStringLiteral("\n\n备份文件夹中有最近的备份：\n%1（%2，%3 张单据）\n\n是否用这个备份恢复数据？")
               .arg(QDir::toNativeSeparators(backup),
                    copy.lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm")), QString::number(bills));
}

QString MissingRefusedText(const QString& dataFile, bool empty, const QString& backup, const QString& refusal)
{
    return MissingText(dataFile, empty) + QStringLiteral("\n\n") + RefusedCopyText(backup, refusal) +
           QStringLiteral("\n\n是否建立一个新的空白店铺？\n\n选“取消”则不做任何改变，钧衡簿退出。");
}

QString NewShopText(const QString& dataFile)
{
    // The words promise that cancelling changes nothing and ends the program; the caller has to
    // act accordingly.
    return QStringLiteral("不用备份恢复，在 %1 建立一个新的空白店铺吗？\n\n选“取消”则不做任何改变，钧衡簿退出。")
        .arg(QDir::toNativeSeparators(dataFile));
}

QString RefusedCopyText(const QString& backup, const QString& refusal)
{
    return QStringLiteral("备份文件夹中最近的备份 %1 不能用来恢复：%2。")
        .arg(QDir::toNativeSeparators(backup), refusal);
}

QString BusyText() { return QStringLiteral("数据文件正被其他程序使用，请关闭后重试。"); }

QString ReadOnlyText(const QString& file)
{
    return QStringLiteral("数据文件无法写入：%1，请检查文件权限。").arg(QDir::toNativeSeparators(file));
}

QString StopText(const QString& failedFile, const QString& error)
{
    return QStringLiteral("无法打开数据文件 %1：\n%2\n\n钧衡簿不能继续启动。请检查这个文件是否完好、"
                          "是否有读写权限，或从备份中恢复数据。")
        .arg(QDir::toNativeSeparators(failedFile), error);
}

QString RestoredText() { return QStringLiteral("已用备份恢复数据。"); }

QString RestoredText(const QString& keptAs)
{
    // Meant for a non-empty keptAs; after restoring a missing file it is empty and the overload
    // without arguments fits.
    return QStringLiteral("已用备份恢复数据。原来的数据文件已改名保留为：\n%1").arg(QDir::toNativeSeparators(keptAs));
}

QString RestoreFailedText(const QString& error) { return QStringLiteral("用备份恢复数据失败：\n%1").arg(error); }

}  // namespace StartupDatabase
