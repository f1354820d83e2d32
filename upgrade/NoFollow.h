#pragma once
#include <QString>
#include <QStringList>

// The updater's steps on the file system, none of which goes through a
// symbolic link: a link that is itself what goes is unlinked, one standing
// where a folder should be refuses the step. A link planted in the program
// folder so never leads a removal, a move or a new file out of it.
namespace NoFollow {

// A folder itself, not a link to one.
[[nodiscard]] bool IsRealFolder(const QString& path);
// Every folder on the way from folder to relative that exists is a real
// one; the last part of relative is not looked at (a move replaces a link
// standing there rather than what it points to).
[[nodiscard]] bool FoldersReal(const QString& folder, const QString& relative);
// The folders on the way to relative made where missing; false when one
// on the way is a link or no folder.
bool MakeFolders(const QString& folder, const QString& relative);
// path and everything below it gone. A link is unlinked, never descended
// into; true when nothing is left.
bool RemoveTree(const QString& path);
// What lies below a real folder apart from folders (links included, as
// links), as relative paths; links to folders are not descended into.
[[nodiscard]] QStringList Files(const QString& folder);

}  // namespace NoFollow
