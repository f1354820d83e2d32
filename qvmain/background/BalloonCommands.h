#pragma once
#include <QString>

// The commands of the links in the main window's balloon tips and of the
// upgrade notice's button (the link's msg text).
namespace BalloonCommands {

enum class Action {
    None,
    StartUpdater,   // "升级提示": bring a running updater forward, else start it
    SwitchMode,     // "立即切换": the system menu's mode switch
    OpenAppCenter,  // "立即查看": open the function "应用中心"
};

// Writes the first-use hints of QVMain.ini [SHOWTOOLTIP] the command
// changes and says what the main window does besides.
Action Run(const QString& text, const QString& programFolder);

}  // namespace BalloonCommands
