// Start-up and exit backups, the autostart entry and the installation path.
#include "CQVMainServices.h"
#include "SysSettings.h"

#include "CDataBackup.h"
#include "CSuperLog.h"
#include "RegistryValue.h"
#include "ShellNames.h"
#include "XdgAutostart.h"

#include <IniFile.h>
#include <TaskProgress.h>

#include <QDir>

// The value is trimmed before the test, so a setting of blanks counts as unset and falls back to
// the home folder.
QString CQVMainServices::BackupRoot() const
{
    const QString root = IniFile::readString(m_strAppFolder + ShellNames::kMainIni, ShellNames::kBackupSection,
                                             ShellNames::kBackupRootKey)
                             .trimmed();
    return root.isEmpty() ? QDir::homePath() : root;
}

// The folder and the file name are joined without a separator, so m_strAppFolder has to end in
// one. The object gets the same m_clock that the rest of the class uses for the time.
CDataBackup CQVMainServices::Backups(const QString& fileName) const
{
    return CDataBackup(m_strAppFolder + fileName, BackupRoot(), m_clock);
}

QString CQVMainServices::BackupFolder() const { return Backups(QStringLiteral("data.db")).Folder(); }

// The folder of data.db's own backups comes first, then the shared one; both lie under the same
// BackupRoot.
QStringList CQVMainServices::BackupFolders() const
{
    return {BackupFolder(), CDataBackup::SharedFolder(BackupRoot())};
}

// Copies each file in turn; a failure of one does not stop the other. The result speaks for
// data.db alone: if it is copied and syscfg fails, the failure is at most logged and the caller
// still gets true. progress may be null.
bool CQVMainServices::Backup(bool atStart, TaskProgress* progress)
{
    const CDataBackup::Kind kind = atStart ? CDataBackup::Kind::Startup : CDataBackup::Kind::Exit;
    // syscfg goes with data.db, under the same checks; only data.db's copy
    // is named in the registry and answers for the whole.
    bool dataCopied = false;
    for (const QString& name : {QStringLiteral("data.db"), QStringLiteral("syscfg")}) {
        const CDataBackup backup = Backups(name);
        if (progress)
            progress->Step(QStringLiteral("正在备份数据……"));
        QString copy;
        QString error;
        // Filled by Copy and handed to Prune below, so pruning works with the count that belongs
        // to this very copy.
        qint64 bills = 0;
        if (!backup.Copy(kind, copy, error, &bills, progress)) {
            // Copy can also return false with no error text; that case is passed over without a
            // log entry.
            if (!error.isEmpty())
                CSuperLog::WriteLog(QStringLiteral("备份系统数据出错！") + error, LOG_LEVEL_INFO, true);
            // Without a good new copy every old one is still worth keeping.
            continue;
        }
        if (name == QLatin1String("data.db")) {
            // Recorded before Prune runs, so the registry already names the new copy when older
            // ones are removed.
            IniFile::writeString(RegistryFile(), RegSection(RegRoot::CurrentUser, ShellNames::kBackupRegKey),
                                 ShellNames::kBackupRegValue, copy);
            dataCopied = true;
        }
        backup.Prune(bills);
    }
    return dataCopied;
}

bool CQVMainServices::BackupOnStart(TaskProgress* progress) { return Backup(true, progress); }

bool CQVMainServices::BackupOnExit(TaskProgress* progress) { return Backup(false, progress); }

// Prunes the copies of data.db only, without making a new one and without a bill count; syscfg's
// copies are left alone. The result is whatever Prune returns.
int CQVMainServices::PruneOldBackups()
{
    return Backups(QStringLiteral("data.db")).Prune();
}

int CQVMainServices::SetAutoRun()
{
    try {
        // The autostart entry comes first: if it cannot be written, the stored setting stays
        // untouched and 0 is returned.
        if (!XdgAutostart::Write(ShellNames::kAutoRunName, m_strAppFolder + ShellNames::kProgramFile, m_strAppPath,
                                 ShellNames::kProgramTitle))
            return 0;
        SysSettings::Write(m_db, SysSettings::kIsSetAutoRun, QStringLiteral("1"));
        // Brings m_bAutoRun in line with the value just stored. LoadSysSetting handles its own
        // errors, so a failed reload still ends in 1.
        LoadSysSetting();
        return 1;
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(e.errorMessage(), LOG_LEVEL_INFO, true);
        return 0;
    }
}

int CQVMainServices::RemoveAutoRun()
{
    try {
        switch (XdgAutostart::Remove(ShellNames::kAutoRunName)) {
        // No entry to remove counts as success, and the stored setting is left as it is.
        case XdgAutostart::RemoveResult::Missing:
            return 1;
        case XdgAutostart::RemoveResult::Failed:
            // The entry is still there: the settings dialog keeps its tick.
            return 0;
        case XdgAutostart::RemoveResult::Removed:
            break;
        }
        // Reached only after an entry was really removed. Stores 2 rather than 0, so m_bAutoRun
        // can tell a removed entry from a value of 0.
        SysSettings::Write(m_db, SysSettings::kIsSetAutoRun, QStringLiteral("2"));
        LoadSysSetting();
        return 1;
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(e.errorMessage(), LOG_LEVEL_INFO, true);
        return 0;
    }
}

// Goes into the same registry file as the backup name, but under the LocalMachine root instead of
// CurrentUser. Returns 1 when the write succeeds, otherwise 0.
int CQVMainServices::WriteSetupPath()
{
    return IniFile::writeString(RegistryFile(), RegSection(RegRoot::LocalMachine, ShellNames::kSetupRegKey),
                                ShellNames::kSetupRegValue, m_strAppFolder)
               ? 1
               : 0;
}
