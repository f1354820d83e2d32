#pragma once
#include <QImage>
#include <QString>
#include <QStringList>

class SkinPainterTable;

// The pictures of the login dialog (\Skin2\login\…) and of the avatar store
// (\Skin2\headpic\…). A real file under the program folder wins; else the
// program draws its own at the size the windows expect, with magenta where
// it is transparent, as a real skin file has it. Other skin names go to the
// common skin pictures.
namespace UsersPictures {

// The picture of a path below the program folder ("\Skin2\login\loginl.bmp"
// and the like); null when there is neither a file nor a painter.
[[nodiscard]] QImage Picture(const QString& path);

// The drawn picture of a key or path, made once; null for other names.
[[nodiscard]] QImage Drawn(const QString& path);

// Every name drawn here, sorted.
[[nodiscard]] QStringList DrawnNames();

// The painter families (UsersPicturesLogin.cpp, UsersPicturesHeadPic.cpp).
void AddLoginPictures(SkinPainterTable& t);
void AddHeadPicPictures(SkinPainterTable& t);

}  // namespace UsersPictures
