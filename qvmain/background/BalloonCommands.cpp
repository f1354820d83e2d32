/*
 * Maps a link's text to an action by exact comparison, saving a hint in the INI file first where
 * the text calls for it; unknown text gives None and writes nothing.
 */
#include "BalloonCommands.h"

#include "BackgroundNames.h"

#include <IniFile.h>

namespace BalloonCommands {

Action Run(const QString& text, const QString& programFolder)
{
    const QString ini = programFolder + BackgroundNames::kMainIni;
    const QString& section = BackgroundNames::kShowTooltip;
    if (text == QStringLiteral("升级提示"))
        return Action::StartUpdater;
    if (text == QStringLiteral("立即切换"))
        return Action::SwitchMode;
    if (text == QStringLiteral("下次切换")) {
        IniFile::writeString(ini, section, QStringLiteral("切换标准模式"), QStringLiteral("1"));
        return Action::None;
    }
    // Both answers store "0"; only the first also opens the centre.
    if (text == QStringLiteral("立即查看") || text == QStringLiteral("下次查看")) {
        IniFile::writeString(ini, section, QStringLiteral("添加应用提示"), QStringLiteral("0"));
        return text == QStringLiteral("立即查看") ? Action::OpenAppCenter : Action::None;
    }
    return Action::None;
}

}  // namespace BalloonCommands
