#pragma once
#include "InstallRecovery.h"
#include "TgzArchive.h"

#include <QString>
#include <QStringList>

#include <functional>

class HeldFolders;

// Puts an update archive in place in the program folder: unpacked into
// upgrade/staging-<new>/, then each file renamed over the installed one,
// which is kept in upgrade/previous-<old>/. The moves are recorded first
// (InstallRecord), so that a run stopped half-way is finished or undone
// whole at the next start (InstallRecovery); any failure the run sees puts
// every kept file back. No step goes through a link (NoFollow). The user's data, settings, templates, logs and
// backups are never written, whatever the archive holds. The running
// updater's own file is not replaced under it: the new one is left beside
// it ("Upgrade.new") and moved into place by PlacePendingUpdater when the
// updater ends.
class UpgradeInstaller {
public:
    struct Options {
        QString folder;      // the program folder, ending in "/"
        QString archive;     // the checked *.tgz
        QString newVersion;  // names the staging folder
        QString oldVersion;  // names the folder of the replaced files
        // Asked before each file is replaced; false fails the install there
        // (tests use it to fail halfway).
        std::function<bool(const QString& relative)> beforeReplace;
        // Called before each step that changes the program folder once the
        // archive is unpacked (tests stop the process there).
        InstallRecovery::StepHook beforeStep;
        // The bounds on what the archive may unpack.
        TgzArchive::Limits limits;
    };

    explicit UpgradeInstaller(Options options);

    // false with the reason in error; the program folder is then as before.
    bool Install(QString& error);

    // Never written by an update: data.db, syscfg, printdata.db, an INI
    // file that exists, what lies in NoteFiles/, the logs and the backups,
    // the updater's own folder upgrade/ and the names of the install's
    // record. Names are compared as they stand: the updater "Upgrade" is a
    // file of its own, not the folder.
    [[nodiscard]] static bool IsProtected(const QString& folder, const QString& relative);
    // Where a member goes, relative to the program folder: the updater
    // beside itself, all else in place.
    [[nodiscard]] static QString TargetName(const QString& member);
    // A file of a record as this installer writes one: a member it may
    // install, going to that member's own place, and no INI file kept (one
    // that exists is never replaced). Told by the names alone, since what
    // the folder holds now is what the install made of it.
    [[nodiscard]] static bool CouldHaveRecorded(const InstallRecord::File& file);

    // Moves an updater left beside the running one over it; called as the
    // updater ends. true when it was moved or none was waiting.
    static bool PlacePendingUpdater(const QString& folder);

    [[nodiscard]] const QStringList& Replaced() const { return m_placed; }
    [[nodiscard]] const QStringList& Skipped() const { return m_skipped; }
    [[nodiscard]] QString StagingFolder() const;
    [[nodiscard]] QString PreviousFolder() const;

private:
    // The record of the moves for the unpacked members; false with the
    // reason when a member cannot go in.
    bool Prepare(HeldFolders& folders, const QStringList& members, InstallRecord& record, QString& error);

    Options m_o;
    QStringList m_placed;
    QStringList m_skipped;
};
