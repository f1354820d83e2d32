#include "UpgradeInstaller.h"

#include "HeldFolders.h"
#include "NoFollow.h"
#include "TgzArchive.h"
#include "UpgradeNames.h"

#include <CServiceHttp.h>
#include <CSuperLog.h>
#include <VersionDescription.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace UN = UpgradeNames;

namespace {

void log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

QString folderPart(const QString& version, const QString& fallback)
{
    return IsPlainFileName(version) ? version : fallback;
}

bool isIni(const QString& relative) { return relative.section(QLatin1Char('/'), -1).endsWith(QLatin1String(".ini")); }

// All that IsProtected keeps but the INI files that exist.
bool protectedByName(const QString& relative)
{
    const qsizetype slash = relative.indexOf(QLatin1Char('/'));
    const QString name = relative.section(QLatin1Char('/'), -1);
    static const QStringList kData = {QStringLiteral("data.db"), QStringLiteral("syscfg"),
                                      QStringLiteral("printdata.db")};
    static const QStringList kFolders = {QStringLiteral("NoteFiles"), UN::kFolder.chopped(1),
                                         QStringLiteral("backup"),    QStringLiteral("backups"),
                                         QStringLiteral("databackup"), QStringLiteral("logs")};
    // What lies inside one of the folders; a file of the same name is not.
    if (slash > 0 && kFolders.contains(relative.left(slash)))
        return true;
    // The databases with their journals.
    for (const QString& db : kData) {
        if (relative == db || relative.startsWith(db + QLatin1Char('-')))
            return true;
    }
    // The names the new updater waits under and the record is kept under
    // are the installer's own.
    if (relative == UN::kUpdaterPending || relative == InstallRecord::kFileName ||
        relative == InstallRecord::kTempName)
        return true;
    return (name.startsWith(QLatin1String("log")) && name.endsWith(QLatin1String(".txt"))) ||
           name.endsWith(QLatin1String(".bak"));
}

// Every previous folder an earlier update left. While a record stands, the
// only previous folder is the one its install keeps the replaced files in,
// so that a start finding the record damaged knows what to put back.
void removePreviousFolders(const QString& folder)
{
    const QDir updater(folder + UN::kFolder);
    for (const QString& name : updater.entryList({QStringLiteral("previous-*")},
                                                 QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        NoFollow::RemoveTree(updater.filePath(name));
}

}  // namespace

UpgradeInstaller::UpgradeInstaller(Options options) : m_o(std::move(options)) {}

QString UpgradeInstaller::StagingFolder() const
{
    return m_o.folder + UN::kFolder + QStringLiteral("staging-") + folderPart(m_o.newVersion, QStringLiteral("new")) +
           QLatin1Char('/');
}

QString UpgradeInstaller::PreviousFolder() const
{
    return m_o.folder + UN::kFolder + QStringLiteral("previous-") +
           folderPart(m_o.oldVersion, QStringLiteral("old")) + QLatin1Char('/');
}

bool UpgradeInstaller::IsProtected(const QString& folder, const QString& relative)
{
    return protectedByName(relative) || (isIni(relative) && QFileInfo::exists(folder + relative));
}

QString UpgradeInstaller::TargetName(const QString& member)
{
    return member == UN::kUpdaterFile ? UN::kUpdaterPending : member;
}

bool UpgradeInstaller::CouldHaveRecorded(const InstallRecord::File& file)
{
    return !protectedByName(file.member) && file.target == TargetName(file.member) &&
           !(file.existed && isIni(file.member));
}

bool UpgradeInstaller::PlacePendingUpdater(const QString& folder)
{
    const QString pending = folder + UN::kUpdaterPending;
    if (!QFileInfo::exists(pending))
        return true;
    // One rename replaces the file in a single step; the old updater's file
    // stays readable to its process until that ends.
    const QByteArray from = QFile::encodeName(pending);
    const QByteArray to = QFile::encodeName(folder + UN::kUpdaterFile);
    if (std::rename(from.constData(), to.constData()) == 0)
        return true;
    log(QStringLiteral("新的升级程序无法就位: ") + pending);
    return false;
}

bool UpgradeInstaller::Prepare(HeldFolders& folders, const QStringList& members, InstallRecord& record,
                               QString& error)
{
    const QString staging = StagingFolder();
    record.staging = staging.mid(m_o.folder.size());
    record.previous = PreviousFolder().mid(m_o.folder.size());
    for (const QString& rel : members) {
        if (IsProtected(m_o.folder, rel)) {
            m_skipped.append(rel);
            continue;
        }
        const QString name = TargetName(rel);
        // A link on the way would take the file out of the program folder.
        // The folders are held open from here to the install's end, so one
        // swapped for a link later cannot redirect a move.
        if (!folders.FoldersReal(name)) {
            error = QStringLiteral("a link is in the way: ") + rel;
            return false;
        }
        // A new updater left by a run that ended early is never kept.
        if (rel == UN::kUpdaterFile)
            folders.Remove(name);
        if (folders.IsFolder(name)) {
            error = QStringLiteral("a folder is in the way: ") + rel;
            return false;
        }
        InstallRecord::File file;
        file.member = rel;
        file.target = name;
        file.existed = folders.Present(name);
        file.sha256 = CServiceHttp::FileSha256(staging + rel);
        record.files.append(file);
    }
    return true;
}

bool UpgradeInstaller::Install(QString& error)
{
    m_placed.clear();
    m_skipped.clear();
    // Held from before the archive is unpacked: a program started meanwhile
    // waits for the install's end.
    const InstallLock lock(m_o.folder);
    if (!lock.Held()) {
        error = QStringLiteral("cannot take the install lock");
        log(QStringLiteral("升级安装失败: ") + error);
        return false;
    }
    // A record left by a stopped run is dealt with before anything is
    // staged or kept over its files.
    if (InstallRecovery::Run(lock, m_o.folder, m_o.beforeStep) == InstallRecovery::kStopStart) {
        error = QStringLiteral("an earlier install cannot be put back");
        log(QStringLiteral("升级安装失败: ") + error);
        return false;
    }
    const QString staging = StagingFolder();
    if (!TgzArchive::Extract(m_o.archive, staging, error, m_o.limits)) {
        log(QStringLiteral("升级包无法解开: ") + error);
        return false;
    }
    QStringList members;
    QDirIterator it(staging, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        members.append(it.next().mid(staging.size()));
    members.sort();

    removePreviousFolders(m_o.folder);
    HeldFolders folders(m_o.folder);
    InstallRecord record;
    const QString recordPath = staging + InstallRecord::kFileName;
    const auto refuse = [&](const QString& why) {
        error = why;
        log(QStringLiteral("升级安装失败，已恢复原文件: ") + why);
        folders.RemoveTree(staging.mid(m_o.folder.size()));
        return false;
    };
    if (!Prepare(folders, members, record, error))
        return refuse(error);
    // The unpacked files on the disk before the record says they can be
    // taken forward.
    InstallRecord::SyncDisk(m_o.folder);
    if (m_o.beforeStep)
        m_o.beforeStep(QStringLiteral("record"));
    if (!record.Write(recordPath))
        return refuse(QStringLiteral("cannot write the install record"));

    const auto fail = [&](const QString& why) {
        error = why;
        log(QStringLiteral("升级安装失败，已恢复原文件: ") + why);
        m_placed.clear();
        if (InstallRecovery::RollBack(folders, record, m_o.beforeStep))
            InstallRecovery::Close(folders, record, false, m_o.beforeStep);
        return false;
    };
    for (const InstallRecord::File& file : std::as_const(record.files)) {
        if (m_o.beforeReplace && !m_o.beforeReplace(file.member))
            return fail(QStringLiteral("stopped before ") + file.member);
        QString why;
        if (!InstallRecovery::Place(folders, record, file, m_o.beforeStep, why))
            return fail(why);
        m_placed.append(file.member);
    }
    InstallRecovery::Close(folders, record, true, m_o.beforeStep);
    for (const QString& rel : std::as_const(m_skipped))
        log(QStringLiteral("升级包中的用户文件未覆盖: ") + rel);
    return true;
}
