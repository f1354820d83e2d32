#pragma once
#include "CRestoreCandidate.h"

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
        NotABackup,  // refused (Refusal() says why): nothing touched
        Failed,      // the old data is unchanged; error says why
    };

    // programVersion: the running program's "%d.%d.%d.%d" (the file
    // version when empty).
    explicit CDataRestore(CQVMainServices& main, QString programVersion = {});

    // Reads the file once into a private copy (CRestoreSource: a regular
    // file other than data.db, copied by the engine), checks the copy (CRestoreCandidate), keeps
    // a checked copy of the current data.db under a name of its own in the
    // backup folder (CDataBackup::KeepBeforeRestore), replaces the data by
    // the checked copy and runs the upgrade scripts when the backup is
    // older than the program.
    Outcome Restore(const QString& backupFile);

    // A checked copy of data.db at target (written beside it and renamed
    // over it); target is left as it was on failure.
    bool Backup(const QString& target);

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
    [[nodiscard]] QString DataFile() const;

    CQVMainServices& m_main;
    QString m_programVersion;
    QString m_error;
    QString m_refusal;
    CRestoreCandidate m_candidate;
    QString m_keptCopy;
    bool m_scriptsRan = false;
};
