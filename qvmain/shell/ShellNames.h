#pragma once
#include <QString>

// Files, sections and keys of the program folder that the application object
// and the main window's services read and write.
namespace ShellNames {

inline const QString kMainIni = QStringLiteral("QVMain.ini");
inline const QString kSysConfig = QStringLiteral("SYSCONFIG");
inline const QString kRestart = QStringLiteral("RESTART");

// Where the start-up and exit copies of data.db go: each program folder's
// own folder inside kBackupFolder below this root (CDataBackup::FolderFor);
// an empty value means the user's home folder.
inline const QString kBackupSection = QStringLiteral("BACKUP");
inline const QString kBackupRootKey = QStringLiteral("Root");
inline const QString kBackupFolder = QStringLiteral("jhbData");
// In each program folder's own folder of copies: the program folder's path.
inline const QString kBackupLabelFile = QStringLiteral("ProgramFolder.txt");

// The registry value naming the newest copy.
inline const QString kBackupRegKey = QStringLiteral("Software\\QvMainData");
inline const QString kBackupRegValue = QStringLiteral("path");

// The installer's record of the program folder.
inline const QString kSetupRegKey =
    QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{7A41C2E9-3D58-4B06-9F1A-C83E52D0B694}_is1");
inline const QString kSetupRegValue = QStringLiteral("Inno Setup: App Path");

// The autostart entry: $XDG_CONFIG_HOME/autostart/QVJHB.desktop.
inline const QString kAutoRunName = QStringLiteral("QVJHB");
inline const QString kProgramFile = QStringLiteral("QVMain");
inline const QString kProgramTitle = QStringLiteral("钧衡簿");

// The application style sheet, applied over the built-in look when present.
inline const QString kStyleSheetFile = QStringLiteral("Skins2/default.qss");

}  // namespace ShellNames
