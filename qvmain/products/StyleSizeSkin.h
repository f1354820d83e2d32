#pragma once
#include <QString>

class CSkinBtn;
class QWidget;

// The skinned buttons of the style and size dialogs and the page.

// The four state pictures of a button, from a folder of the program's
// skin ("dialog", "btn") and a stem ("btn_close" gives btn_close_normal.bmp,
// _on, _press, _disable). Enter is left to the dialog: the button is never
// the default.
void SetSkinButtonImages(CSkinBtn* button, const QString& folder, const QString& stem);
// A button with its control name ("ctl_2080") and pictures.
CSkinBtn* MakeSkinButton(const QString& text, const char* name, const QString& folder, const QString& stem,
                         QWidget* parent);
// The close button of a pop-up frame; it never takes the focus.
CSkinBtn* MakeCloseButton(const char* name, QWidget* parent);
// The close button in the top right corner, the OK and cancel buttons in
// the bottom right corner of the dialog.
void PlaceDialogButtons(QWidget* dialog, CSkinBtn* close, CSkinBtn* ok, CSkinBtn* cancel);
