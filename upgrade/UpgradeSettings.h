#pragma once
#include <QString>

// upgrade/upgrade.ini of the program folder: section MainApp comes with the
// installation and is only read; section Options records what became of a
// download.
struct UpgradeSettings {
    QString title;    // the window title, never empty
    QString web;      // replaces the web-site line; switches the texts to neutral
    QString link;     // the web-site line's address, never empty
    QString program;  // the program being updated, a plain file name
    QString msgBox;   // the message box caption, never empty

    // folder ends in "/".
    [[nodiscard]] static UpgradeSettings Read(const QString& folder);

    // Both write the file where it stands and never through a link
    // (NoFollowIni): a link there is replaced by the file.
    // Install later: DownLoadOK 1, install 0 and the waiting file.
    static bool WriteDeferred(const QString& folder, const QString& filePath);
    // Installed: DownLoadOK 1, install 1 (the main program then deletes
    // the archive).
    static bool WriteInstalled(const QString& folder);
};
