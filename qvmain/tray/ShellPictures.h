#pragma once
#include <QIcon>
#include <QImage>
#include <QString>

// The pictures of the screen lock and the tray icon. A skin file of the
// program folder wins (SkinPictures); else the program draws its own at the
// size the lock window expects, magenta where it is transparent.
namespace ShellPictures {

// "\Skin2\lock.bmp", "\Skin2\lockHot.bmp", "\Skin2\logo_64.bmp",
// "\Skin2\topbgR.jpg", "\Skin2\btn_normal.bmp" (and _on, _press, _disable);
// null for other names without a file (so "\Skin2\quorvel_logo.BMP", the
// lock window's corner logo, is drawn only from a skin file).
[[nodiscard]] QImage Picture(const QString& path);

// The program's icon (tray and windows), drawn at the usual sizes.
[[nodiscard]] QIcon ProgramIcon();

}  // namespace ShellPictures
