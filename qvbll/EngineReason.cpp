/*
 * Turns SQLite result codes and errno values into Chinese messages for the user. OfDatabase
 * settles on a result code and a system error, probing the file system when a database file could
 * not be created, logs the English detail, then builds the text from OfCode and, for file-related
 * failures, OfSystem.
 */
#include "EngineReason.h"

#include "CSuperLog.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sqlite3.h>
#include <fcntl.h>
#include <unistd.h>

namespace EngineReason {
namespace {

// Expects the primary code, the low byte of an extended one: SQLITE_IOERR_READ (266) would miss
// its case and end in the default, while 266 & 0xFF = 10 finds SQLITE_IOERR.
QString OfCode(int primary)
{
    switch (primary) {
    case SQLITE_PERM:
    case SQLITE_AUTH: return QStringLiteral("没有访问权限");
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("数据库正被其他程序使用，请稍后再试");
    case SQLITE_NOMEM: return QStringLiteral("内存不足");
    case SQLITE_READONLY: return QStringLiteral("数据库文件是只读的，不能写入");
    case SQLITE_INTERRUPT: return QStringLiteral("操作被中断");
    case SQLITE_IOERR: return QStringLiteral("读写磁盘出错");
    case SQLITE_CORRUPT: return QStringLiteral("数据库文件已损坏");
    case SQLITE_FULL: return QStringLiteral("磁盘空间不足");
    case SQLITE_CANTOPEN: return QStringLiteral("无法打开或建立数据库文件");
    case SQLITE_PROTOCOL: return QStringLiteral("数据库文件的锁定出错");
    case SQLITE_TOOBIG: return QStringLiteral("数据太大");
    case SQLITE_CONSTRAINT: return QStringLiteral("数据不符合数据库的约束");
    case SQLITE_NOTADB: return QStringLiteral("文件不是数据库文件");
    case SQLITE_SCHEMA:
    case SQLITE_ERROR: return QStringLiteral("数据库操作出错");
    default: return QStringLiteral("数据库出错（代码 %1）").arg(primary);
    }
}

}  // namespace

QString OfSystem(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return QStringLiteral("没有访问权限");
    case EROFS: return QStringLiteral("该位置是只读的");
    case ENOSPC: return QStringLiteral("磁盘空间不足");
    case EDQUOT: return QStringLiteral("磁盘配额已用完");
    case ENOENT: return QStringLiteral("文件或文件夹不存在");
    case ENOTDIR: return QStringLiteral("路径中有不是文件夹的部分");
    case EISDIR: return QStringLiteral("同名的文件夹已存在");
    case EEXIST: return QStringLiteral("同名的文件已存在");
    case ENAMETOOLONG: return QStringLiteral("文件名太长");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("文件正被占用");
    case EMFILE:
    case ENFILE: return QStringLiteral("打开的文件太多");
    case EIO: return QStringLiteral("读写设备出错");
    case EXDEV: return QStringLiteral("不能跨磁盘移动文件");
    case ENOMEM: return QStringLiteral("内存不足");
    default: return QStringLiteral("系统错误（代码 %1）").arg(error);
    }
}

QString OfDatabase(sqlite3* db, int rc, const QString& file)
{
    // Without a connection there is no last code to ask for, so -1 then becomes the generic
    // SQLITE_ERROR.
    const int code = rc != -1 ? rc : (db ? sqlite3_extended_errcode(db) : SQLITE_ERROR);
    int system = db ? sqlite3_system_errno(db) : 0;
    // A file that could not be made: the engine's last try was to read it,
    // which says only that it is not there. Making it says why.
    if ((code & 0xFF) == SQLITE_CANTOPEN && !file.isEmpty() && !QFileInfo::exists(file)) {
        const QByteArray name = QFile::encodeName(file);
        // O_EXCL makes the probe fail rather than open a file that appeared since the check, so
        // the unlink below removes only a file made here. If the probe succeeds, the engine's own
        // errno is kept.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            system = errno;
        } else {
            ::close(fd);
            ::unlink(name.constData());
        }
    }
    // The connection's message describes its latest error, so it is used only when the code came
    // from there too; an explicit rc gets SQLite's general text for that code.
    const QString english = db && rc == -1 ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    CSuperLog::WriteLog(QStringLiteral("SQLite %1: %2%3")
                            .arg(code)
                            .arg(english, system ? QStringLiteral(" (errno %1 %2)").arg(system).arg(QString::fromLocal8Bit(std::strerror(system)))
                                                 : QString()),
                        LOG_LEVEL_ERROR, true);
    QString reason = OfCode(code & 0xFF);
    // The file system's answer says why a file could not be opened or written.
    const int primary = code & 0xFF;
    // For other codes the system error stays in the log only. A creation refused with EACCES reads
    // "无法打开或建立数据库文件：没有访问权限".
    if (system && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_READONLY ||
                   primary == SQLITE_FULL || primary == SQLITE_PERM))
        reason += QStringLiteral("：") + OfSystem(system);
    return reason;
}

}  // namespace EngineReason
