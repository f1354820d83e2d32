#include "InstallRecovery.h"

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
// than what it points to.
bool moveOver(const QString& from, const QString& to)
{
    return QDir().mkpath(QFileInfo(to).path()) &&
           std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

struct Places {
    QString staged, target, kept;
};

Places placesOf(const QString& folder, const InstallRecord& record, const InstallRecord::File& file)
{
    return {folder + record.staging + file.member, folder + file.target, folder + record.previous + file.member};
}

bool canRollForward(const QString& folder, const InstallRecord& record)
{
    for (const InstallRecord::File& file : record.files) {
        const Places p = placesOf(folder, record, file);
        if (!verified(p.staged, file.sha256) && !verified(p.target, file.sha256))
            return false;
    }
    return true;
}

bool rollForward(const QString& folder, const InstallRecord& record, const StepHook& beforeStep)
{
    for (const InstallRecord::File& file : record.files) {
        // A staged file the disk spoiled is in place already, or the
        // install would not have been taken forward.
        if (!verified(placesOf(folder, record, file).staged, file.sha256))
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
    const Places p = placesOf(folder, record, file);
    if (!present(p.staged))
        return true;
    if (file.existed && present(p.target) && !present(p.kept)) {
        if (QFileInfo(p.target).isDir()) {
            error = QStringLiteral("a folder is in the way: ") + file.member;
            return false;
        }
        step(beforeStep, QStringLiteral("keep ") + file.member);
        if (!moveOver(p.target, p.kept)) {
            error = QStringLiteral("cannot keep ") + file.member;
            return false;
        }
    }
    step(beforeStep, QStringLiteral("place ") + file.member);
    if (!moveOver(p.staged, p.target)) {
        error = QStringLiteral("cannot place ") + file.member;
        return false;
    }
    return true;
}

bool RollBack(const QString& folder, const InstallRecord& record, const StepHook& beforeStep)
{
    bool whole = true;
    for (auto it = record.files.crbegin(); it != record.files.crend(); ++it) {
        const Places p = placesOf(folder, record, *it);
        // Until the old file was kept, it is the one in place.
        if (it->existed && present(p.kept)) {
            step(beforeStep, QStringLiteral("restore ") + it->member);
            if (!moveOver(p.kept, p.target)) {
                log(QStringLiteral("升级回退失败: ") + it->member);
                whole = false;
            }
        } else if (!it->existed && present(p.target)) {
            step(beforeStep, QStringLiteral("drop ") + it->member);
            if (!QFile::remove(p.target)) {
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
        IniFile::writeString(folder + UN::kWaybillIni, UN::kWaybillSetting, UN::kAreaUpdateKey, QStringLiteral("1"));
    }
    // Every move on the disk before the record that explains them goes.
    InstallRecord::SyncDisk(folder);
    step(beforeStep, QStringLiteral("forget"));
    InstallRecord::Remove(recordPath);
    step(beforeStep, QStringLiteral("clean"));
    QDir(folder + record.staging).removeRecursively();
}

int Run(const QString& folder, const StepHook& beforeStep)
{
    // A start without a record takes no lock and writes nothing.
    if (folder.isEmpty() || InstallRecord::Find(folder).isEmpty())
        return 0;
    const InstallLock lock(folder);
    return Run(lock, folder, beforeStep);
}

int Run(const InstallLock&, const QString& folder, const StepHook& beforeStep)
{
    int dealt = 0;
    for (const QString& path : InstallRecord::Find(folder)) {
        InstallRecord record;
        if (!InstallRecord::Read(path, record)) {
            log(QStringLiteral("升级记录无法读取，未处理: ") + path);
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
