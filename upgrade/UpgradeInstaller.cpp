#include "UpgradeInstaller.h"

#include "TgzArchive.h"
#include "UpgradeNames.h"

#include <CSuperLog.h>
#include <IniFile.h>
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

bool ensureParent(const QString& path) { return QDir().mkpath(QFileInfo(path).path()); }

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
    // The name the new updater waits under is the installer's own.
    if (relative == UN::kUpdaterPending)
        return true;
    if (name.endsWith(QLatin1String(".ini")) && QFileInfo::exists(folder + relative))
        return true;
    if ((name.startsWith(QLatin1String("log")) && name.endsWith(QLatin1String(".txt"))) ||
        name.endsWith(QLatin1String(".bak")))
        return true;
    return false;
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

QString UpgradeInstaller::TargetOf(const QString& relative) const
{
    return m_o.folder + (relative == UN::kUpdaterFile ? UN::kUpdaterPending : relative);
}

bool UpgradeInstaller::Install(QString& error)
{
    m_placed.clear();
    m_kept.clear();
    m_skipped.clear();
    const QString staging = StagingFolder();
    if (!TgzArchive::Extract(m_o.archive, staging, error, m_o.limits)) {
        log(QStringLiteral("升级包无法解开: ") + error);
        return false;
    }
    QStringList files;
    QDirIterator it(staging, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next().mid(staging.size()));
    files.sort();

    const QString previous = PreviousFolder();
    QDir(previous).removeRecursively();
    const auto fail = [&](const QString& why) {
        error = why;
        log(QStringLiteral("升级安装失败，已恢复原文件: ") + why);
        RollBack();
        QDir(staging).removeRecursively();
        return false;
    };
    for (const QString& rel : files) {
        if (IsProtected(m_o.folder, rel)) {
            m_skipped.append(rel);
            continue;
        }
        if (m_o.beforeReplace && !m_o.beforeReplace(rel))
            return fail(QStringLiteral("stopped before ") + rel);
        const QString target = TargetOf(rel);
        const QString kept = previous + rel;
        // A new updater left by a run that ended early is never kept.
        if (rel == UN::kUpdaterFile)
            QFile::remove(target);
        const bool exists = QFileInfo(target).exists() || QFileInfo(target).isSymLink();
        if (exists) {
            if (QFileInfo(target).isDir())
                return fail(QStringLiteral("a folder is in the way: ") + rel);
            if (!ensureParent(kept) || !QFile::rename(target, kept))
                return fail(QStringLiteral("cannot keep ") + rel);
        }
        if (!ensureParent(target) || !QFile::rename(staging + rel, target)) {
            if (exists)
                QFile::rename(kept, target);
            return fail(QStringLiteral("cannot place ") + rel);
        }
        m_placed.append(rel);
        if (exists)
            m_kept.append(rel);
    }
    QDir(staging).removeRecursively();
    for (const QString& rel : std::as_const(m_skipped))
        log(QStringLiteral("升级包中的用户文件未覆盖: ") + rel);
    if (m_placed.contains(UN::kAreaDb, Qt::CaseInsensitive))
        IniFile::writeString(m_o.folder + UN::kWaybillIni, UN::kWaybillSetting, UN::kAreaUpdateKey,
                             QStringLiteral("1"));
    return true;
}

void UpgradeInstaller::RollBack()
{
    const QString previous = PreviousFolder();
    for (auto it = m_placed.crbegin(); it != m_placed.crend(); ++it) {
        const QString target = TargetOf(*it);
        QFile::remove(target);
        if (m_kept.contains(*it) && !QFile::rename(previous + *it, target))
            log(QStringLiteral("升级回退失败: ") + *it);
    }
    m_placed.clear();
    m_kept.clear();
}
