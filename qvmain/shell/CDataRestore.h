#pragma once
#include <QString>

class CQVMainServices;

// Putting a backup of data.db back, for the local backup dialog and the
// cloud restore. The main connections stay open: the backup's pages are
// written into the main connection in one journaled transaction, so a
// failure leaves the old data whole and the workers' own connections never
// see half a file. The busy flag is held meanwhile, so no timer job starts
// on data.db. syscfg is left alone.
class CDataRestore {
public:
    enum class Outcome {
        Restored,
        NotABackup,  // no SystemInfo, no row, or damaged: nothing touched
        Failed,      // the old data is unchanged; error says why
    };

    // programVersion: the running program's "%d.%d.%d.%d" (the file
    // version when empty).
    explicit CDataRestore(CQVMainServices& main, QString programVersion = {});

    // Checks the file, keeps a checked copy of the current data.db as
    // "data_restore.bak" in the program folder, replaces the data and runs
    // the upgrade scripts when the backup is older than the program.
    Outcome Restore(const QString& backupFile);

    // A checked copy of data.db at target (written beside it and renamed
    // over it); target is left as it was on failure.
    bool Backup(const QString& target);

    [[nodiscard]] const QString& Error() const { return m_error; }
    [[nodiscard]] const QString& BackupVersion() const { return m_backupVersion; }
    [[nodiscard]] bool ScriptsRan() const { return m_scriptsRan; }
    [[nodiscard]] QString KeptCopy() const;

private:
    [[nodiscard]] QString DataFile() const;

    CQVMainServices& m_main;
    QString m_programVersion;
    QString m_error;
    QString m_backupVersion;
    bool m_scriptsRan = false;
};
