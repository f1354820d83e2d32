#pragma once
#include <QImage>
#include <QString>
#include <QStringList>

// The skin pictures of the program folder ("\Skin2\dialog\btn_h_normal.bmp"
// and the like). A real picture file under the program folder wins; else a
// picture drawn by the program at the size the windows expect stands in,
// with magenta (or black for a few strips) where it is transparent, just as
// a real skin file has it. An unknown name gives no picture.
namespace SkinPictures {

// The lookup key of a path: relative to the program folder, lower case,
// forward slashes ("skin2/dialog/btn_h_normal.bmp"). Accepts "\Skin2\…",
// "Skin2/…" and full paths inside the program folder; empty for a path
// outside it.
[[nodiscard]] QString Key(const QString& path);

// The existing file for the path, its folders and name matched without
// regard to case; empty when there is none.
[[nodiscard]] QString FindFile(const QString& path);

// The real picture of the path when one loads, else the drawn one (for
// paths inside the program folder); null when neither exists.
[[nodiscard]] QImage Picture(const QString& path);

// The drawn picture of a key or path, made once and kept; null for names
// that have no painter.
[[nodiscard]] QImage Drawn(const QString& path);

// Every key that has a painter, sorted.
[[nodiscard]] QStringList DrawnNames();

}  // namespace SkinPictures
