#pragma once
#include <QString>

// After an update: the menu entries that scripts/install.sh wrote for this
// program folder show the updated folder's icons. Entries of another
// program folder, and a desktop without entries, are left as they are.
namespace DesktopEntryRefresh {

// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
[[nodiscard]] QString DataHome();

// Copies the program folder's icons over the installed ones of each entry
// whose working folder is this program folder; returns how many entries
// were refreshed.
int Run(const QString& programFolder, const QString& dataHome = DataHome());

}  // namespace DesktopEntryRefresh
