#pragma once
#include "CDataBackup.h"
#include "CRestoreCandidate.h"
#include "RestoreRows.h"

#include <QString>

class CQVMainServices;
class TaskProgress;

// Putting a backup of data.db back, for the local backup dialog and the
// cloud restore. The backup's rows are moved into a new shop the program
// makes itself (RestoreRows), which an older backup's upgrade scripts then
// bring forward; nothing of the backup's own schema is restored, and the
// rows of tables the program does not have stay behind (RestoredText names
// them). The main connections stay open and are never used: the new
// shop's pages are written into data.db through a connection of the
// restore's own, in one journaled transaction, so a failure leaves the old
// data whole and every other connection (the window's, the workers') sees
// either the old or the new file. The busy flag is held meanwhile, so no
// timer job starts on data.db. syscfg is left alone.
//
// What the service needs of the main window it takes when made, on the
// window thread; Restore and Backup then touch neither a widget nor a main
// connection and may run on a worker (RunTask), naming their steps to the
// progress given and stopping at its cancel while nothing has been written.
class CDataRestore {
public:
    enum class Outcome {
        Restored,
        NotABackup,  // refused (Refusal() says why): nothing touched
        Failed,      // the old data is unchanged; error says why
        Cancelled,   // stopped before data.db was written: nothing changed, nothing left behind
    };

    // programVersion: the running program's "%d.%d.%d.%d" (the file
    // version when empty).
    explicit CDataRestore(CQVMainServices& main, QString programVersion = {});

    // Reads the file once into a private copy (CRestoreSource: a regular
    // file other than data.db), checks the copy's schema (CRestoreCandidate),
    // copies the current data.db under a name of its own in the backup
    // folder (CDataBackup::CopyBeforeRestore), moves the copy's rows into a
    // new shop while the copy's quick check and the kept copy's sync and
    // check run beside the move, runs the upgrade scripts on the new shop
    // when the backup is older than the program, and replaces the data by
    // it once every check passed. From the moment data.db is written on,
    // the progress cannot be cancelled.
    Outcome Restore(const QString& backupFile, TaskProgress& progress);
    // The same on this thread, without anyone watching.
    Outcome Restore(const QString& backupFile);

    // A checked copy of data.db at target (written beside it and renamed
    // over it); target is left as it was on failure and on a cancel.
    bool Backup(const QString& target, TaskProgress& progress);
    bool Backup(const QString& target);

    // The steps the progress names.
    [[nodiscard]] static QString ReadingStep() { return QStringLiteral("正在读取备份文件……"); }
    [[nodiscard]] static QString CheckingStep() { return QStringLiteral("正在检查备份文件……"); }
    [[nodiscard]] static QString KeepingStep() { return QStringLiteral("正在保留原来的数据……"); }
    [[nodiscard]] static QString WritingStep() { return QStringLiteral("正在写入数据……"); }
    [[nodiscard]] static QString MovingStep() { return QStringLiteral("正在整理备份中的数据……"); }
    [[nodiscard]] static QString UpgradingStep() { return QStringLiteral("正在升级数据……"); }
    [[nodiscard]] static QString CopyingStep() { return QStringLiteral("正在复制数据……"); }
    // Why 取消 is off once data.db is being written.
    [[nodiscard]] static QString WritingWhy() { return QStringLiteral("正在写入数据，不能取消"); }

    [[nodiscard]] const QString& Error() const { return m_error; }
    // Why the last Restore refused its file, for the owner; empty else.
    [[nodiscard]] const QString& Refusal() const { return m_refusal; }
    // The messages after Restore: the refusal ("<what>不能恢复：<why>。"),
    // and the success with the path of the kept copy.
    [[nodiscard]] QString RefusedText(const QString& what) const;
    [[nodiscard]] QString RestoredText() const;
    [[nodiscard]] const QString& BackupVersion() const { return m_candidate.Version(); }
    [[nodiscard]] bool ScriptsRan() const { return m_scriptsRan; }
    // The copy of the replaced data the last Restore kept; empty before.
    [[nodiscard]] const QString& KeptCopy() const { return m_keptCopy; }

private:
    // What the move and the checks beside it found.
    struct Moved {
        RestoreRows::Outcome rows;
        bool fileGood = true;  // the quick check of the file passed (or was not due)
        QString fileDetail;
        bool keptGood = true;  // the copy of data.db is synced, checked and under its name
        QString keptDetail;
    };
    // The rows of the private copy into the new shop while the file's quick
    // check and the kept copy's sync and check run beside (CheckAside);
    // every one of them has ended when it returns.
    Moved MoveBeside(const QString& copy, TaskProgress& progress);
    // The scripts of the program folder on the new shop of an older file.
    void Upgrade(TaskProgress& progress);
    // Writes the new shop into data.db: past the point of no cancel.
    Outcome Replace(const QString& copy, TaskProgress& progress);
    // A cancel seen: what the restore made so far goes.
    Outcome Cancelled();
    // A failure before data.db was written: the same, error kept.
    Outcome Failed(const QString& error);
    // The copy of data.db taken for this restore goes, finished or not.
    void DropKept();

    CQVMainServices& m_main;  // its busy flag, an atomic, alone
    QString m_programVersion;
    QString m_folder;
    QString m_dataFile;
    QByteArray m_dataVfs;  // the main connection's file layer; empty: the default
    CDataBackup m_keeper;
    QString m_error;
    QString m_refusal;
    CRestoreCandidate m_candidate;
    QString m_keptCopy;
    bool m_scriptsRan = false;
};
