/*
 * Asks the discard question; any answer but OK keeps the lines.
 */
#include "DropLinesQuestion.h"

#include "SkinMsgBox.h"

bool DropLinesQuestion::Ask(const QString& caption)
{
    return SkinMsgBox(caption, kText, MsgBox::IconQuestion, MsgBox::ButtonsOkCancel) == MsgBox::ResultOk;
}
