/*
 * Finds the program's folder from $QV_HOME or the running executable, and builds file paths under
 * it.
 */
#include "ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <limits.h>
#include <unistd.h>

namespace ProgramFolder {

QString executablePath()
{
    char buf[PATH_MAX];
    // readlink adds no ending zero, so n alone bounds the text; 0 or -1 gives an empty path.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    return QString::fromLocal8Bit(buf, int(n));
}

QString path()
{
    QString dir;
    if (const char* home = std::getenv("QV_HOME"); home && *home) {
        dir = QDir(QString::fromLocal8Bit(home)).absolutePath();
    } else {
        const QString exe = executablePath();
        if (exe.isEmpty())
            return {};
        dir = QFileInfo(exe).absolutePath();
    }
    // The root folder already ends in a slash, so "/" stays as it is while "/opt/app" becomes
    // "/opt/app/".
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString file(const QString& relative) { return path() + relative; }

}  // namespace ProgramFolder
