/*
 * Names the cloud backups, picks the newest from a folder listing and words the messages about
 * their age and about failures, all from its arguments and without calling the disk. The parts
 * hang on one name format: RemoteName writes it, IsBackupName recognises it and Newest cuts the
 * time stamp out of it, so a change to one needs the others changed too.
 */
#include "CloudBackupRules.h"

#include <CUtil.h>

#include <QRegularExpression>

namespace CloudBackupRules {

namespace {

constexpr qint64 kMark = 201008022359LL;

}  // namespace

QString RemoteName(const QDateTime& when)
{
    // Fixed-width fields with the largest unit first make number order equal time order, which
    // Newest relies on: 5 March 2024, 14:07:09 gives data_20240305140709.db.
    return QStringLiteral("data_") + when.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".db");
}

bool IsBackupName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^data_[0-9]{14}\\.db$"));
    return pattern.match(name).hasMatch();
}

const CloudFileEntry* Newest(const QList<CloudFileEntry>& entries)
{
    qint64 mark = kMark;
    const CloudFileEntry* newest = nullptr;
    for (const CloudFileEntry& e : entries) {
        if (e.type != CloudFileEntry::kFile || !IsBackupName(e.name))
            continue;
        // The stamp starts after the five characters of "data_". An equal stamp does not replace
        // an earlier hit. The pointer returned refers into entries, so it is valid only as long as
        // the caller's list is.
        const qint64 stamp = e.name.mid(5, 14).toLongLong();
        if (stamp > mark) {
            mark = stamp;
            newest = &e;
        }
    }
    return newest;
}

int AgeInDays(const QString& lastBackupTime, const QDateTime& now)
{
    const qint64 then = CUtil::TimeToSeconds(CUtil::StringToTime(lastBackupTime));
    const qint64 seconds = CUtil::TimeToSeconds(now) - then;
    // Part days are dropped: 259199 seconds give 2 and 259200 give 3, the first value at which
    // AgeLine warns. A last backup later than now counts as 0.
    return seconds <= 0 ? 0 : int(seconds / 86400);
}

QString AgeLine(bool hasBackup, const QString& lastBackupTime, const QDateTime& now)
{
    if (!hasBackup)
        return QStringLiteral("云盘为您提供安全的网络数据备份，现在马上备份吧！");
    const int days = AgeInDays(lastBackupTime, now);
    if (days >= 3)
        return QStringLiteral("您已经有%1天没有备份数据了！请及时备份数据！").arg(days);
    return QStringLiteral("最近您已经备份了数据，请保持这种好的习惯！");
}

QString LastBackupLine(bool hasBackup, const QString& lastBackupTime)
{
    return (hasBackup ? QStringLiteral("您上一次备份的时间是：") : QStringLiteral("您还没有备份过数据到云盘！要勤快点哦！")) +
           lastBackupTime;
}

QString RefusedHostText(const QString& failure, const QString& host)
{
    return failure + QStringLiteral("\r\n服务器把请求转到了另一台主机 %1，已拒绝，以保护数据。"
                                    "若数据确实在那台主机上，请把服务器地址改为它的地址后重新登录。")
                         .arg(host);
}

QString FailureText(const QString& failure, std::uint32_t code, const QString& refusedHost, const QString& busyText)
{
    switch (code) {
    case CloudCode::Tls:
        return failure + QStringLiteral(" 服务器的证书不被信任，无法建立安全连接。服务器若使用自己的证书，"
                                        "请在程序文件夹的 QVMain.ini 中 [NETWORK] 一节用 CaFile= 指定"
                                        "签发它的证书颁发机构文件（PEM）后重试。");
    case CloudCode::TooLarge:
        return failure + QStringLiteral(" 服务器不接受这么大的文件，请在服务器上放宽上传文件大小的限制后重试。");
    case CloudCode::RefusedAddress:
        return refusedHost.isEmpty() ? busyText : RefusedHostText(failure, refusedHost);
    case CloudCode::Timeout:
        return failure + QStringLiteral(" 连接服务器超时，请检查网络和服务器地址后重试。");
    case CloudCode::NoConnection:
        return failure + QStringLiteral(" 无法连接服务器，请检查服务器地址和端口是否正确、服务器是否已开启。");
    case CloudCode::NoFolder:
        return failure + QStringLiteral(" 云盘上没有这个文件夹，请检查服务器地址中的文件夹是否正确。");
    default:
        break;
    }
    // Codes without a case of their own come here; a status of 0 means there is none to report,
    // and busyText is used.
    if (const long status = CloudCode::ServerFaultStatus(code))
        return failure + QStringLiteral(" 服务器出错（HTTP %1），请检查服务器的日志和磁盘空间。").arg(status);
    return busyText;
}

}  // namespace CloudBackupRules
