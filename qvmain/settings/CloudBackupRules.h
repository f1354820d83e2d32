#pragma once
#include <ICloudDisk.h>

#include <QDateTime>
#include <QList>
#include <QString>

// What the cloud backup dialog decides without a window: the backups' names
// on the disk, which one is the newest, and the lines about the last
// backup.
namespace CloudBackupRules {

// The folder of the backups on the disk.
inline const QString kWorkFolder = QStringLiteral("我的钧衡簿资料");

// "data_yyyyMMddHHmmss.db" of the time.
[[nodiscard]] QString RemoteName(const QDateTime& when);
// A name this program writes: "data_" and 14 digits and ".db", nothing
// else, so it is safe to use as a local file name too.
[[nodiscard]] bool IsBackupName(const QString& name);

// The newest of the files named as backups whose time stamp lies above the
// mark 201008022359; null when there is none.
[[nodiscard]] const CloudFileEntry* Newest(const QList<CloudFileEntry>& entries);

// Whole days between the last backup ("%Y-%m-%d %H:%M:%S") and now.
[[nodiscard]] int AgeInDays(const QString& lastBackupTime, const QDateTime& now);
// The age line (1587) and the last-backup line (1589).
[[nodiscard]] QString AgeLine(bool hasBackup, const QString& lastBackupTime, const QDateTime& now);
[[nodiscard]] QString LastBackupLine(bool hasBackup, const QString& lastBackupTime);

// A transfer's failure text when the disk's server sent it on to another
// host, which the transfer refused: the user learns which host it was.
[[nodiscard]] QString RefusedHostText(const QString& failure, const QString& host);
// A failure's text after its lead ("登录失败!", "上传文件失败!"): what
// went wrong and what the user can do, for the failures the user can act
// on (a certificate not trusted, the server's size limit, a refused
// redirect to another host, a time-out, no server there, no such folder
// on it, a server error other than 503 with its status); otherwise
// busyText.
[[nodiscard]] QString FailureText(const QString& failure, std::uint32_t code, const QString& refusedHost,
                                  const QString& busyText);

// Said once when the password cannot be kept for the next time.
inline const QString kNoKeyring = QStringLiteral("系统没有可用的密钥环，密码不会被记住。");

}  // namespace CloudBackupRules
