#pragma once
#include <QString>

class QWidget;

// Questions about the windows on the screen that the tray, the hot keys and
// the exit path ask.
namespace ShellWindows {

// A visible window with exactly that title: one of this program's, or on
// X11 one that the window manager lists (the updater is a program of its
// own).
[[nodiscard]] bool TitleExists(const QString& title);

// The main window's last active pop-up: the modal dialog in front, else the
// visible window of the program owned by the main window that was active
// last; the main window itself when it has none.
[[nodiscard]] QWidget* LastPopup(QWidget* mainWindow);

// A dialog of the main window is open.
[[nodiscard]] bool DialogOpen(QWidget* mainWindow);

// The X11 window id of a top-level widget when the program runs on X11,
// else 0 (no X window to tell anything).
[[nodiscard]] unsigned long X11WindowOf(QWidget* window);

}  // namespace ShellWindows
