/*
 * Passes each message to a warning box with just an OK button.
 */
#include "MsgBoxNotifier.h"

#include "MainWndNames.h"

#include <SkinMsgBox.h>

void MsgBoxNotifier::ShowMessage(const QString& text)
{
    SkinMsgBox(MainWndNames::kProductName, text, MsgBox::IconWarning, MsgBox::ButtonsOk);
}
