/*
 * Builds the text of an autostart entry and writes or removes its file in the user's configuration
 * folder. Write takes the text from EntryText and gives up when it is empty. Write and Remove both
 * find the file through EntryFile, so an entry can be removed only under the name it was written
 * with.
 */
#include "XdgAutostart.h"

#include <ProgramIconPainter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace XdgAutostart {

namespace {

bool HasControl(const QString& text)
{
    // A line break in a value would end its line, and the rest would be read as another key.
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

// One argument of the Exec key: always in double quotes, with ", `, $ and
// \ escaped, and a literal % doubled (a single one starts a field code).
QString ExecArgument(const QString& arg)
{
    // The path /opt/a$b/50% comes out as "/opt/a\$b/50%%", quotes included.
    QString out = QStringLiteral("\"");
    for (QChar c : arg) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            out += u'\\';
        if (c == u'%')
            out += u'%';
        out += c;
    }
    return out + u'"';
}

// A value of the file: its own escape for the backslash.
QString EntryValue(const QString& text)
{
    QString out = text;
    return out.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
}

}  // namespace

QString Folder()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The variable counts only as an absolute path.
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(config) + QStringLiteral("/autostart");
}

QString EntryFile(const QString& name) { return Folder() + QLatin1Char('/') + name + QStringLiteral(".desktop"); }

QString EntryText(const QString& program, const QString& workDir, const QString& title)
{
    if (HasControl(program) || HasControl(workDir) || HasControl(title))
        return {};
    // The program is escaped twice, for Exec first and then for the file: $ becomes \$ and then
    // \\$. All four places are filled in one pass, so a %2 inside the title stays as it is.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Version=1.0\n"
                          "Name=%1\n"
                          "Exec=%2\n"
                          "Path=%3\n"
                          "Icon=%4\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(EntryValue(title), EntryValue(ExecArgument(program)), EntryValue(workDir),
             ProgramIconPainter::IconName(ProgramIconPainter::Program::Main));
}

bool Write(const QString& name, const QString& program, const QString& workDir, const QString& title)
{
    const QString text = EntryText(program, workDir, title);
    if (text.isEmpty() || !QDir().mkpath(Folder()))
        return false;
    // The data goes to a temporary file that commit renames over the old entry. A failed write
    // makes commit return false and leaves the old entry in place.
    QSaveFile file(EntryFile(name));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

RemoveResult Remove(const QString& name)
{
    const QString path = EntryFile(name);
    // exists follows links and is false for a dangling one, so the link itself is asked for too.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return RemoveResult::Missing;
    return QFile::remove(path) ? RemoveResult::Removed : RemoveResult::Failed;
}

}  // namespace XdgAutostart
