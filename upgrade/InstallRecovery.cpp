#include "InstallRecovery.h"

#include "NoFollow.h"
#include "UpgradeInstaller.h"
#include "UpgradeNames.h"

#include <CServiceHttp.h>
#include <CSuperLog.h>
#include <IniFile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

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

// A link counts as something standing there.
bool present(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The new file of the record, and no link to one.
bool verified(const QString& path, const QString& sha256)
{
    const QFileInfo info(path);
    return !info.isSymLink() && info.isFile() && CServiceHttp::FileSha256(path) == sha256;
}

// rename(2) replaces what stands at to in one step, a link itself rather
// than what it points to; no folder on either way may be a link.
bool moveOver(const QString& folder, const QString& from, const QString& to)
{
    return NoFollow::FoldersReal(folder, from) && NoFollow::MakeFolders(folder, to) &&
           std::rename(QFile::encodeName(folder + from).constData(), QFile::encodeName(folder + to).constData()) == 0;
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

bool canRollForward(const QString& folder, const InstallRecord& record)
{
    for (const InstallRecord::File& file : record.files) {
        const Places p = placesOf(record, file);
        if (!verified(folder + p.staged, file.sha256) && !verified(folder + p.target, file.sha256))
            return false;
    }
    return true;
}

bool rollForward(const QString& folder, const InstallRecord& record, const StepHook& beforeStep)
{
    for (const InstallRecord::File& file : record.files) {
        // A staged file the disk spoiled is in place already, or the
        // install would not have been taken forward.
        if (!verified(folder + placesOf(record, file).staged, file.sha256))
            continue;
        QString error;
        if (!Place(folder, record, file, beforeStep, error)) {
            log(QStringLiteral("中断的升级无法完成: ") + error);
            return false;
        }
    }
    return true;
}

}  // namespace

bool Place(const QString& folder, const InstallRecord& record, const InstallRecord::File& file,
           const StepHook& beforeStep, QString& error)
{
    const Places p = placesOf(record, file);
    if (!present(folder + p.staged))
        return true;
    const QFileInfo target(folder + p.target);
    if (file.existed && present(target.filePath()) && !present(folder + p.kept)) {
        if (target.isDir() && !target.isSymLink()) {
            error = QStringLiteral("a folder is in the way: ") + file.member;
            return false;
        }
        step(beforeStep, QStringLiteral("keep ") + file.member);
        if (!moveOver(folder, p.target, p.kept)) {
            error = QStringLiteral("cannot keep ") + file.member;
            return false;
        }
    }
    // Whatever stands there now is no file of the install's: not replaced.
    if (present(target.filePath())) {
        error = QStringLiteral("a file not kept is in the way: ") + file.member;
        return false;
    }
    step(beforeStep, QStringLiteral("place ") + file.member);
    if (!moveOver(folder, p.staged, p.target)) {
        error = QStringLiteral("cannot place ") + file.member;
        return false;
    }
    return true;
}

bool RollBack(const QString& folder, const InstallRecord& record, const StepHook& beforeStep)
{
    bool whole = true;
    for (auto it = record.files.crbegin(); it != record.files.crend(); ++it) {
        const Places p = placesOf(record, *it);
        const QString target = folder + p.target;
        // Until the old file was kept, it is the one in place.
        if (it->existed && present(folder + p.kept)) {
            step(beforeStep, QStringLiteral("restore ") + it->member);
            if (!moveOver(folder, p.kept, p.target)) {
                log(QStringLiteral("升级回退失败: ") + it->member);
                whole = false;
            }
        } else if (!it->existed && present(target)) {
            // Only the install's own file goes; one it did not bring stays.
            if (!verified(target, it->sha256) || !NoFollow::FoldersReal(folder, p.target)) {
                log(QStringLiteral("升级回退时保留了不是本次升级带来的文件: ") + it->member);
                continue;
            }
            step(beforeStep, QStringLiteral("drop ") + it->member);
            if (!QFile::remove(target)) {
                log(QStringLiteral("升级回退失败: ") + it->member);
                whole = false;
            }
        }
    }
    return whole;
}

void Close(const QString& folder, const InstallRecord& record, const QString& recordPath, bool forward,
           const StepHook& beforeStep)
{
    const auto isAreaDb = [](const InstallRecord::File& f) {
        return f.member.compare(UN::kAreaDb, Qt::CaseInsensitive) == 0;
    };
    if (forward && std::any_of(record.files.cbegin(), record.files.cend(), isAreaDb)) {
        step(beforeStep, QStringLiteral("announce"));
        // The INI file is written where it stands, never through a link.
        if (QFileInfo(folder + UN::kWaybillIni).isSymLink())
            log(QStringLiteral("运单程序的设置文件是链接，未写入: ") + UN::kWaybillIni);
        else
            IniFile::writeString(folder + UN::kWaybillIni, UN::kWaybillSetting, UN::kAreaUpdateKey,
                                 QStringLiteral("1"));
    }
    // Every move on the disk before the record that explains them goes.
    InstallRecord::SyncDisk(folder);
    step(beforeStep, QStringLiteral("forget"));
    InstallRecord::Remove(recordPath);
    step(beforeStep, QStringLiteral("clean"));
    NoFollow::RemoveTree(folder + record.staging);
}

namespace {

enum class Undone { Done, Retry, Unclear };

// A record that cannot be read (cut, its end gone, empty) names no file,
// but the folders still show the install: what it kept lies below the one
// previous folder that stands beside a record (the installer removes the
// others before writing it), what it had not placed waits in staging. The
// kept files go back and the staging folder goes, so the folder holds its
// old files again; a file the install added cannot be told from the shop's
// own without the record, and stays.
Undone undoByFolders(const QString& folder, const QString& recordPath, const StepHook& beforeStep)
{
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
        if (!moveOver(folder, previous + member, file.target)) {
            log(QStringLiteral("升级回退失败: ") + member);
            whole = false;
        }
    }
    if (!whole) {
        log(QStringLiteral("中断的升级无法回退，下次启动时再试: ") + recordPath);
        return Undone::Retry;
    }
    InstallRecord::SyncDisk(folder);
    step(beforeStep, QStringLiteral("forget"));
    InstallRecord::Remove(recordPath);
    step(beforeStep, QStringLiteral("clean"));
    NoFollow::RemoveTree(QFileInfo(recordPath).path());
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
    for (const QString& path : InstallRecord::Find(folder)) {
        InstallRecord record;
        if (!InstallRecord::Read(path, record)) {
            const Undone undone = undoByFolders(folder, path, beforeStep);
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
        bool forward = canRollForward(folder, record);
        if (forward && !rollForward(folder, record, beforeStep))
            forward = false;
        if (!forward && !RollBack(folder, record, beforeStep)) {
            log(QStringLiteral("中断的升级无法回退，下次启动时再试: ") + path);
            continue;
        }
        Close(folder, record, path, forward, beforeStep);
        log(forward ? QStringLiteral("上次升级被中断，已完成安装")
                    : QStringLiteral("上次升级被中断，已恢复原文件"));
    }
    return dealt;
}

}  // namespace InstallRecovery
