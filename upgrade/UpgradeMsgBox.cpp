/*
 * Looks the title up through UpgradeSettings on each call and returns the shared skinned box's
 * answer unchanged.
 */
#include "UpgradeMsgBox.h"

#include "UpgradeSettings.h"

#include <ProgramFolder.h>
#include <SkinMsgBox.h>

unsigned UpgradeMsgBox(const QString& caption, const QString& text, int iconStyle, int buttonMode)
{
    Q_UNUSED(caption);
    return SkinMsgBoxTitled(UpgradeSettings::Read(ProgramFolder::path()).msgBox, text, iconStyle, buttonMode);
}
