#include "InstallRecovery.h"

#include "HeldFolders.h"
#include "NoFollow.h"
#include "NoFollowIni.h"
#include "UpgradeInstaller.h"
#include "UpgradeNames.h"

#include <CSuperLog.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace UN = UpgradeNames;

namespace InstallRecovery {

const QString kStopText = QStringLiteral(
    "上次升级没有完成，程序文件无法自动恢复。\r\n请重新安装钧衡簿后再启动。");

namespace {

void log(const QString& text) { CSuperLog::WriteLog(text, LOG_LEVEL_INFO, true); }

void step(const StepHook& hook, const QString& name)
{
    if (hook)
        hook(name);
}

// The new file of the record, and no link to one.
bool verified(HeldFolders& folders, const QString& relative, const QString& sha256)
{
    const QString sum = folders.Sha256(relative);
    return !sum.isEmpty() && sum == sha256;
}

// The record gone, and that on the disk before the staging folder goes.
void forget(HeldFolders& folders, const QString& record)
{
    folders.Remove(record);
    InstallRecord::SyncDisk(folders.Path());
}

// Relative to the program folder.
struct Places {
    QString staged, target, kept;
};

Places placesOf(const InstallRecord& record, const InstallRecord::File& file)
{
    return {record.staging + file.member, file.target, record.previous + file.member};
}

// One folder right below the updater's, named prefix and a plain name.
bool isUpdaterFolder(const QString& path, const QString& prefix)
{
    const QString start = UN::kFolder + prefix;
    return path.startsWith(start) && path.size() > start.size() + 1 && path.endsWith(QLatin1Char('/')) &&
           !path.mid(start.size()).chopped(1).contains(QLatin1Char('/'));
}

// A record as the installer writes one: its staging folder the one it lies
// in, its previous folder beside it, and only files an update may move.
bool trusted(const QString& folder, const InstallRecord& record, const QString& recordPath, QString& why)
{
    if (!isUpdaterFolder(record.staging, QStringLiteral("staging-")) ||
        QDir::cleanPath(folder + record.staging + InstallRecord::kFileName) != QDir::cleanPath(recordPath)) {
        why = QStringLiteral("staging ") + record.staging;
        return false;
    }
    if (!isUpdaterFolder(record.previous, QStringLiteral("previous-"))) {
        why = QStringLiteral("previous ") + record.previous;
        return false;
    }
    for (const InstallRecord::File& file : record.files) {
        if (!UpgradeInstaller::CouldHaveRecorded(file)) {
            why = file.member + QStringLiteral(" -> ") + file.target;
            return false;
        }
    }
    return true;
}

bool canRollForward(HeldFolders& folders, const InstallRecord& record)
{
    for (const InstallRecord::File& file : record.files) {
        const Places p = placesOf(record, file);
        if (!verified(folders, p.staged, file.sha256) && !verified(folders, p.target, file.sha256))
            return false;
    }
    return true;
}

bool rollForward(HeldFolders& folders, const InstallRecord& record, const StepHook& beforeStep)
{
    for (const InstallRecord::File& file : record.files) {
        // A staged file the disk spoiled is in place already, or the
        // install would not have been taken forward.
        if (!verified(folders, placesOf(record, file).staged, file.sha256))
            continue;
        QString error;
        if (!Place(folders, record, file, beforeStep, error)) {
            log(QStringLiteral("中断的升级无法完成: ") + error);
            return false;
        }
    }
    return true;
}

}  // namespace

bool Place(HeldFolders& folders, const InstallRecord& record, const InstallRecord::File& file,
           const StepHook& beforeStep, QString& error)
{
    const Places p = placesOf(record, file);
    if (!folders.Present(p.staged))
        return true;
    if (file.existed && folders.Present(p.target) && !folders.Present(p.kept)) {
        if (folders.IsFolder(p.target)) {
            error = QStringLiteral("a folder is in the way: ") + file.member;
            return false;
        }
        step(beforeStep, QStringLiteral("keep ") + file.member);
        if (!folders.Move(p.target, p.kept)) {
            error = QStringLiteral("cannot keep ") + file.member;
            return false;
        }
    }
    // Whatever stands there now is no file of the install's: not replaced.
    if (folders.Present(p.target)) {
        error = QStringLiteral("a file not kept is in the way: ") + file.member;
        return false;
    }
    step(beforeStep, QStringLiteral("place ") + file.member);
    if (!folders.Move(p.staged, p.target)) {
        error = QStringLiteral("cannot place ") + file.member;
        return false;
    }
    return true;
}

bool RollBack(HeldFolders& folders, const InstallRecord& record, const StepHook& beforeStep)
{
    bool whole = true;
    for (auto it = record.files.crbegin(); it != record.files.crend(); ++it) {
        const Places p = placesOf(record, *it);
        // Until the old file was kept, it is the one in place.
        if (it->existed && folders.Present(p.kept)) {
            step(beforeStep, QStringLiteral("restore ") + it->member);
            if (!folders.Move(p.kept, p.target)) {
                log(QStringLiteral("升级回退失败: ") + it->member);
                whole = false;
            }
        } else if (!it->existed && folders.Present(p.target)) {
            // Only the install's own file goes; one it did not bring stays.
            if (!verified(folders, p.target, it->sha256)) {
                log(QStringLiteral("升级回退时保留了不是本次升级带来的文件: ") + it->member);
                continue;
            }
            step(beforeStep, QStringLiteral("drop ") + it->member);
            if (!folders.Remove(p.target)) {
                log(QStringLiteral("升级回退失败: ") + it->member);
                whole = false;
            }
        }
    }
    return whole;
}

void Close(HeldFolders& folders, const InstallRecord& record, bool forward, const StepHook& beforeStep)
{
    const QString& folder = folders.Path();
    const auto isAreaDb = [](const InstallRecord::File& f) {
        return f.member.compare(UN::kAreaDb, Qt::CaseInsensitive) == 0;
    };
    if (forward && std::any_of(record.files.cbegin(), record.files.cend(), isAreaDb)) {
        step(beforeStep, QStringLiteral("announce"));
        // The INI file is written where it stands, never through a link.
        if (QFileInfo(folder + UN::kWaybillIni).isSymLink())
            log(QStringLiteral("运单程序的设置文件是链接，未写入: ") + UN::kWaybillIni);
        else
            NoFollowIni::Write(folder, UN::kWaybillIni,
                               {{UN::kWaybillSetting, UN::kAreaUpdateKey, QStringLiteral("1")}});
    }
    // Every move on the disk before the record that explains them goes.
    InstallRecord::SyncDisk(folder);
    step(beforeStep, QStringLiteral("forget"));
    forget(folders, record.staging + InstallRecord::kFileName);
    step(beforeStep, QStringLiteral("clean"));
    folders.RemoveTree(record.staging);
}

namespace {

enum class Undone { Done, Retry, Unclear };

// A record that cannot be read (cut, its end gone, empty) names no file,
// but the folders still show the install: what it kept lies below the one
// previous folder that stands beside a record (the installer removes the
// others before writing it), what it had not placed waits in staging. The
// kept files go back, a new updater waiting beside the old one goes (it
// would be put in place when the updater ends, over an old program) and
// the staging folder goes, so the folder holds its old files again; any
// other file the install added cannot be told from the shop's own without
// the record, and stays.
Undone undoByFolders(HeldFolders& folders, const QString& recordPath, const StepHook& beforeStep)
{
    const QString& folder = folders.Path();
    QString previous;
    QStringList kept;
    const QDir updater(folder + UN::kFolder);
    for (const QString& name : updater.entryList({QStringLiteral("previous-*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString path = UN::kFolder + name + QLatin1Char('/');
        const QStringList files =
            NoFollow::IsRealFolder(folder + path) ? NoFollow::Files(folder + path) : QStringList();
        if (files.isEmpty())
            continue;
        if (!previous.isEmpty()) {
            log(QStringLiteral("升级记录无法读取，且有多个保留旧文件的文件夹，无法确定如何恢复: ") + recordPath);
            return Undone::Unclear;
        }
        previous = path;
        kept = files;
    }
    bool whole = true;
    for (const QString& member : std::as_const(kept)) {
        InstallRecord::File file;
        file.member = member;
        file.target = UpgradeInstaller::TargetName(member);
        file.existed = true;
        if (!UpgradeInstaller::CouldHaveRecorded(file)) {
            log(QStringLiteral("保留旧文件的文件夹中有升级不会保留的文件，未恢复: ") + member);
            continue;
        }
        step(beforeStep, QStringLiteral("restore ") + member);
        if (!folders.Move(previous + member, file.target)) {
            log(QStringLiteral("升级回退失败: ") + member);
            whole = false;
        }
    }
    if (folders.Present(UN::kUpdaterPending)) {
        step(beforeStep, QStringLiteral("drop ") + UN::kUpdaterPending);
        if (!folders.Remove(UN::kUpdaterPending)) {
            log(QStringLiteral("升级回退失败: ") + UN::kUpdaterPending);
            whole = false;
        }
    }
    if (!whole) {
        log(QStringLiteral("中断的升级无法回退，下次启动时再试: ") + recordPath);
        return Undone::Retry;
    }
    // Find gives records only in the staging folders right below the updater's.
    const QString staging = UN::kFolder + QFileInfo(recordPath).dir().dirName() + QLatin1Char('/');
    InstallRecord::SyncDisk(folder);
    step(beforeStep, QStringLiteral("forget"));
    forget(folders, staging + InstallRecord::kFileName);
    step(beforeStep, QStringLiteral("clean"));
    folders.RemoveTree(staging);
    log(QStringLiteral("上次升级被中断，升级记录无法读取，已按文件夹恢复原文件"));
    return Undone::Done;
}

}  // namespace

int Run(const QString& folder, const StepHook& beforeStep)
{
    if (folder.isEmpty())
        return 0;
    // An install holds the lock before it unpacks and writes its record only
    // after: a start that looked for records without the lock would run on
    // files being replaced.
    const InstallLock lock(folder);
    return Run(lock, folder, beforeStep);
}

int Run(const InstallLock&, const QString& folder, const StepHook& beforeStep)
{
    int dealt = 0;
    HeldFolders folders(folder);
    for (const QString& path : InstallRecord::Find(folder)) {
        InstallRecord record;
        if (!InstallRecord::Read(path, record)) {
            const Undone undone = undoByFolders(folders, path, beforeStep);
            if (undone == Undone::Unclear)
                return kStopStart;
            dealt += undone == Undone::Done ? 1 : 0;
            continue;
        }
        QString why;
        if (!trusted(folder, record, path, why)) {
            log(QStringLiteral("升级记录含有升级程序不会写的内容，未处理: ") + path + QStringLiteral(" (") + why +
                QLatin1Char(')'));
            continue;
        }
        ++dealt;
        bool forward = canRollForward(folders, record);
        if (forward && !rollForward(folders, record, beforeStep))
            forward = false;
        if (!forward && !RollBack(folders, record, beforeStep)) {
            log(QStringLiteral("中断的升级无法回退，下次启动时再试: ") + path);
            continue;
        }
        Close(folders, record, forward, beforeStep);
        log(forward ? QStringLiteral("上次升级被中断，已完成安装")
                    : QStringLiteral("上次升级被中断，已恢复原文件"));
    }
    return dealt;
}

}  // namespace InstallRecovery
