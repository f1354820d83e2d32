#pragma once
#include <QString>

class CBalloonTip;
class CSkinBtn;
class QWidget;

// What the address book and its two dialogs share in their look and their
// refusals.
namespace ContactDialogParts {

// The dialog skin's pictures for the close button, a light and a heavy
// button; Enter stays the dialog's to decide.
void SkinCloseButton(CSkinBtn* button);
void SkinLightButton(CSkinBtn* button);
void SkinHeavyButton(CSkinBtn* button);
// A refusal at a field: 10 pixels right of its left edge, 10 above its
// bottom, shown for four seconds.
void TipAtField(CBalloonTip* tip, QWidget* field, const QString& text);

}  // namespace ContactDialogParts
