#pragma once
#include <QIcon>
#include <QImage>
#include <QString>

// The pictures of the programs' own icons, drawn at any size: the window
// and taskbar icon, and the files the desktop's menu entries name (written
// into the program folder's icons/ by every build).
namespace ProgramIconPainter {

enum class Program { Main, Waybiller };

// The icon's name on the desktop (the menu entry's Icon= and the file name
// under icons/hicolor/<size>/apps/).
[[nodiscard]] QString IconName(Program program);

[[nodiscard]] QImage Paint(Program program, int size);

// The window icon: the picture at the sizes a desktop asks for.
[[nodiscard]] QIcon Icon(Program program);

}  // namespace ProgramIconPainter
