#include "UpgradeMsgBox.h"

#include "UpgradeSettings.h"

#include <CMsgBoxDlg.h>
#include <ProgramFolder.h>
#include <SkinMsgBox.h>

unsigned UpgradeMsgBox(const QString& caption, const QString& text, int iconStyle, int buttonMode)
{
    Q_UNUSED(caption);
    const MsgBoxRequest request{UpgradeSettings::Read(ProgramFolder::path()).msgBox, text, iconStyle, buttonMode};
    unsigned result = 0;
    if (IMsgBoxResponder* responder = MsgBoxResponder::Current()) {
        result = responder->Answer(request);
    } else {
        CMsgBoxDlg box;
        box.Setup(request.caption, request.text, request.iconStyle, request.buttonMode);
        box.SetTitle(request.caption);
        result = unsigned(box.exec());
    }
    if (buttonMode == MsgBox::ButtonsOk)
        return MsgBox::ResultCancel;
    return result == MsgBox::ResultOk ? MsgBox::ResultOk : MsgBox::ResultCancel;
}
