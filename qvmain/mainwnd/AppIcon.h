#pragma once
#include <QIcon>

// The program's icon (window, taskbar): a balance on a blue tile, drawn at
// the sizes the desktop asks for.
[[nodiscard]] QIcon MainAppIcon();
