#pragma once
#include <QString>

#include <functional>

class CSkinBtn;
class QKeyEvent;
class QWidget;

// The skinned buttons of the style, size and product type dialogs and the
// page, and the keys of the dialogs that edit one name.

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
// The keys of a name dialog: Return and Enter run cancel while the cancel
// button has the focus, else ok; Escape runs cancel. False, with nothing
// run, for any other key.
bool RunNameDialogKey(const QKeyEvent* event, bool cancelFocused, const std::function<void()>& ok,
                      const std::function<void()>& cancel);
