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
    // This program's style 64 is a warning, as 48 is; the shared box keeps
    // 64 for its error picture.
    const int style = iconStyle == MsgBox::IconError ? MsgBox::IconWarning : iconStyle;
    return SkinMsgBoxTitled(WaybillMsgBoxTitle(), text, style, buttonMode);
}
