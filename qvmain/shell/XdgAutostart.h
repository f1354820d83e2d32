#pragma once
#include <QString>

// The desktop's autostart entries: files "<name>.desktop" in
// $XDG_CONFIG_HOME/autostart (~/.config/autostart when the variable is not
// set), which the desktop runs at login.
namespace XdgAutostart {

[[nodiscard]] QString Folder();
[[nodiscard]] QString EntryFile(const QString& name);

// The entry's text: the program quoted as the Exec key wants it, run in
// workDir. Empty when a path holds a control character (no entry can name
// it).
[[nodiscard]] QString EntryText(const QString& program, const QString& workDir, const QString& title);

// Writes the entry in one step (a half-written file never shows); false
// when it cannot be written.
bool Write(const QString& name, const QString& program, const QString& workDir, const QString& title);

enum class RemoveResult { Removed, Missing, Failed };
RemoveResult Remove(const QString& name);

}  // namespace XdgAutostart
