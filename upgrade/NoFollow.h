#pragma once
#include <QString>
#include <QStringList>

// The updater's steps on the file system, none of which goes through a
// symbolic link: a link that is itself what goes is unlinked, one standing
// where a folder should be refuses the step. A link planted in the program
// folder so never leads a removal, a move or a new file out of it. The
// moves of an install go through HeldFolders.
namespace NoFollow {

// A folder itself, not a link to one.
[[nodiscard]] bool IsRealFolder(const QString& path);
// path and everything below it gone. A link is unlinked, never descended
// into; true when nothing is left.
bool RemoveTree(const QString& path);
// The same for name in the folder open as folderFd, which stays open.
bool RemoveTreeAt(int folderFd, const QByteArray& name);
// What lies below a real folder apart from folders (links included, as
// links), as relative paths; links to folders are not descended into.
[[nodiscard]] QStringList Files(const QString& folder);

}  // namespace NoFollow
