/*
 * Reads an INI file through HeldFolders, sets the keys on a scratch copy and hands the finished
 * bytes back through the same HeldFolders.
 */
#include "NoFollowIni.h"

#include "HeldFolders.h"

#include <IniFile.h>

#include <QFile>
#include <QTemporaryDir>

bool NoFollowIni::Write(const QString& folder, const QString& relative, const QList<Entry>& entries)
{
    HeldFolders folders(folder);
    const std::optional<QByteArray> now = folders.Read(relative, IniFile::kMaxFileBytes);
    // IniFile writes by path and follows a link there; the private folder
    // holds none.
    const QTemporaryDir scratch;
    if (!scratch.isValid())
        return false;
    const QString copy = scratch.filePath(QStringLiteral("edit.ini"));
    if (now) {
        // Leaving this block closes f, which flushes the bytes before IniFile opens the copy by
        // path.
        QFile f(copy);
        if (!f.open(QIODevice::WriteOnly) || f.write(*now) != now->size())
            return false;
    }
    // A refused key returns before Replace, so keys set earlier reach only the scratch copy.
    for (const Entry& e : entries) {
        if (!IniFile::writeString(copy, e.section, e.key, e.value))
            return false;
    }
    QFile edited(copy);
    return edited.open(QIODevice::ReadOnly) && folders.Replace(relative, edited.readAll());
}
