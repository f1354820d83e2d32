#pragma once
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

class CMarluneSkinTab;
class CSkinBtn;
class QWidget;

// The skin pieces the settings dialogs dress themselves with.
namespace SettingsSkin {

// A picture path below the program folder ("Skin2/…").
[[nodiscard]] QString Path(const QString& relative);

// The picture of a path below the program folder with its magenta made
// transparent.
[[nodiscard]] QImage KeyedPicture(const QString& relative);

// A button named for the tests, with the four state pictures
// stem + "normal.bmp", "on.bmp", "press.bmp", "disable.bmp" (none for an
// empty stem). Enter is left to the dialog: it is never a default button.
[[nodiscard]] CSkinBtn* Button(const QString& text, QWidget* parent, const QString& name, const QString& stem);

// The dialogs' tab strip: 102 x 27 tabs overlapping by 3 pixels, the
// tabs' pictures, and tabs without pages of their own.
void DressTabs(CMarluneSkinTab* tab, const QStringList& titles);

// The frame's own controls in a client of that size: the close button at
// the top right, 取消 at the bottom right and the tab strip under the
// caption. Returns where the button left of 取消 goes.
QRect PlaceFrameControls(const QSize& client, CSkinBtn* close, CSkinBtn* cancel, CMarluneSkinTab* tab);

}  // namespace SettingsSkin
