#include "WaybillMsgBox.h"

#include <IniFile.h>
#include <ProgramFolder.h>
#include <SkinMsgBox.h>

// The caption comes from the updater's settings file, which the
// installation writes for both programs.
QString WaybillMsgBoxTitle()
{
    const QString title = IniFile::readString(ProgramFolder::file(QStringLiteral("upgrade/upgrade.ini")), QStringLiteral("MainApp"),
                                              QStringLiteral("MsgBox"))
                              .left(63)
                              .trimmed();
    return title.isEmpty() ? QStringLiteral("快递单打印提示") : title;
}

unsigned ShowMsgBox(const QString& text, int iconStyle, int buttonMode)
{
    return SkinMsgBoxTitled(WaybillMsgBoxTitle(), text, iconStyle, buttonMode);
}
