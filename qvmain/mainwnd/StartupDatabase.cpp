#include "StartupDatabase.h"

#include <CDataBackup.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace StartupDatabase {

QString NewestBackup(const QString& folder)
{
    const QDir dir(folder);
    const QFileInfoList copies =
        dir.entryInfoList({QStringLiteral("dataOn_*.db"), QStringLiteral("data_*.db")}, QDir::Files, QDir::Time);
    for (const QFileInfo& copy : copies) {
        QString error;
        if (CDataBackup::QuickCheck(copy.absoluteFilePath(), error))
            return copy.absoluteFilePath();
    }
    return {};
}

bool RestoreFromBackup(const QString& dataFile, const QString& backup, const QDateTime& now, QString& keptAs,
                       QString& error)
{
    keptAs = dataFile + QStringLiteral(".damaged-") + now.toString(QStringLiteral("yyyyMMdd-hhmmss"));
    const bool hadFile = QFile::exists(dataFile);
    if (hadFile && !QFile::rename(dataFile, keptAs)) {
        error = QStringLiteral("无法把 %1 改名为 %2").arg(QDir::toNativeSeparators(dataFile),
                                                       QDir::toNativeSeparators(keptAs));
        keptAs.clear();
        return false;
    }
    // The journal of the damaged file belongs to it, not to the copy.
    const QString journal = dataFile + QStringLiteral("-journal");
    if (QFile::exists(journal))
        QFile::rename(journal, keptAs + QStringLiteral("-journal"));
    if (CDataBackup::OnlineBackup(backup, dataFile, error))
        return true;
    QFile::remove(dataFile);
    if (hadFile)
        QFile::rename(keptAs, dataFile);
    if (QFile::exists(keptAs + QStringLiteral("-journal")))
        QFile::rename(keptAs + QStringLiteral("-journal"), journal);
    keptAs.clear();
    return false;
}

QString OfferText(const QString& failedFile, const QString& error, const QString& backup)
{
    const QFileInfo copy(backup);
    return QStringLiteral("无法打开数据文件 %1：\n%2\n\n备份文件夹中有最近的备份：\n%3（%4）\n\n"
                          "是否用这个备份恢复数据？原来的数据文件会改名保留。")
        .arg(QDir::toNativeSeparators(failedFile), error, QDir::toNativeSeparators(backup),
             copy.lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm")));
}

QString StopText(const QString& failedFile, const QString& error)
{
    return QStringLiteral("无法打开数据文件 %1：\n%2\n\n钧衡簿不能继续启动。请检查这个文件是否完好、"
                          "是否有读写权限，或从备份中恢复数据。")
        .arg(QDir::toNativeSeparators(failedFile), error);
}

QString RestoredText(const QString& keptAs)
{
    return QStringLiteral("已用备份恢复数据。原来的数据文件已改名保留为：\n%1").arg(QDir::toNativeSeparators(keptAs));
}

QString RestoreFailedText(const QString& error) { return QStringLiteral("用备份恢复数据失败：\n%1").arg(error); }

}  // namespace StartupDatabase
