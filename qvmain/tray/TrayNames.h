#pragma once
#include <QString>

// The numbers and texts the system menu, the tray icon, the hot keys, the
// screen lock and the exit path speak.
namespace TrayNames {

// ---- Commands of the system menu and the tray menu ----
inline constexpr int kCmdShopInfo = 1022;
inline constexpr int kCmdRegister = 1023;
inline constexpr int kCmdBackup = 1024;
inline constexpr int kCmdUpdate = 1025;
inline constexpr int kCmdShowOnly = 1026;  // shows the window and brings it to the front
inline constexpr int kCmdAbout = 1027;
inline constexpr int kCmdLock = 1028;
inline constexpr int kCmdWelcome = 1029;
inline constexpr int kCmdExit = 1031;  // tray menu
inline constexpr int kCmdShow = 1032;  // tray menu
inline constexpr int kCmdSwitchUser = 1033;
inline constexpr int kCmdRenameUser = 1034;
inline constexpr int kCmdChangePassword = 1035;
inline constexpr int kCmdOldVersion = 1036;
inline constexpr int kCmdSwitchMode = 1037;
inline constexpr int kCmdLoginAgain = 1038;
inline constexpr int kCmdSystemSettings = 1039;
inline constexpr int kFirstSysCommand = 1022;
inline constexpr int kLastSysCommand = 1039;
// The title-bar buttons of the lock.
inline constexpr int kCmdLockToTray = 1812;
inline constexpr int kCmdTitleButton = 1811;

// ---- Hot keys ----
inline constexpr int kHotKeyCtrlDown = 0x700;
inline constexpr int kHotKeyCtrlUp = 0x701;
inline constexpr int kHotKeyCtrlRight = 0x712;
inline constexpr int kHotKeyAltDelete = 0x713;
inline constexpr int kHotKeyAltDecimal = 0x714;

// ---- Window messages ----
inline constexpr int kTrayMessage = 1009;
inline constexpr int kReleaseMenuMessage = 1234;
// Mouse messages of the tray icon.
inline constexpr int kLeftButtonDown = 513;
inline constexpr int kRightButtonUp = 517;
// After a press outside the tray menu, the menu closes this much later.
inline constexpr int kMenuReleaseMs = 350;

// ---- Tray ----
inline const QString kTrayTip = QStringLiteral("钧衡簿");
inline const QString kTrayShow = QStringLiteral("显示主界面");
inline const QString kTrayExit = QStringLiteral("退    出");
// The system menu's way out where the desktop has no tray.
inline const QString kSysMenuExit = QStringLiteral("退出钧衡簿(&X)");

// ---- Windows looked for by title ----
inline const QString kMessageBoxTitle = QStringLiteral("钧衡簿提示");
inline const QString kUpdaterTitle = QStringLiteral("钧衡簿升级程序");
inline const QString kExpressQueryTitle = QStringLiteral("钧衡簿-快递查询");

// ---- Screen lock ----
inline const QString kLockedTitle = QStringLiteral("钧衡簿已经被锁定");
inline const QString kUnlockHint = QStringLiteral("您可以按 Alt+Del 解锁");
inline const QString kUnlockPrompt = QStringLiteral("当前用户:%1 ,请输入解锁密码");
inline const QString kLockedTip = QStringLiteral("钧衡簿正在使用！并且已被锁定。");
inline const QString kWrongPassword = QStringLiteral("密码错误！请输入当前用户的密码.");
inline const QString kLockedToTray = QStringLiteral("钧衡簿已被锁定。");
inline const QString kLockedWithoutPassword =
    QStringLiteral("当前用户没有设置密码，任何人按回车键即可解锁。请在“设置”菜单的“修改用户密码”中设置密码。");
inline constexpr int kLockPasswordMax = 20;

// ---- QVMain.ini ----
inline const QString kMainIni = QStringLiteral("QVMain.ini");
inline const QString kSysConfig = QStringLiteral("SYSCONFIG");
inline const QString kUserData = QStringLiteral("USERDATA");
inline const QString kMsgCount = QStringLiteral("MSGCOUNT");
inline const QString kRestart = QStringLiteral("RESTART");

// ---- Messages of the exit path and the system menu ----
inline const QString kProgramCaption = QStringLiteral("钧衡簿");
inline const QString kWelcomeBusyExit = QStringLiteral("钧衡簿欢迎界面还在运行，请稍后退出!");
inline const QString kWelcomeBusySwitchUser = QStringLiteral("钧衡簿欢迎界面还在运行，请稍后切换用户!");
inline const QString kWelcomeBusyOldVersion = QStringLiteral("钧衡簿欢迎界面还在运行，请稍后切换到1.x版本!");
inline const QString kWelcomeBusySwitchMode = QStringLiteral("钧衡簿欢迎界面还在运行，请稍后切换记账模式!");
inline const QString kIndustryNoFlowMode = QStringLiteral("已启用行业特性，不能切换到流水模式!");
inline const QString kOldVersionCaption = QStringLiteral("提示信息");
inline const QString kOldVersionQuestion =
    QStringLiteral("切换过程大概需要2-3分钟，您确定要切换回钧衡簿1.0吗？");

// ---- Files of the program folder ----
inline const QString kOldProgram = QStringLiteral("1.0/QVMain");
inline const QString kSwitchScript = QStringLiteral("switch1.0.sh");

// ---- Usage codes ----
inline const QString kUseLock = QStringLiteral("310");
inline const QString kUseSettings = QStringLiteral("311");
inline const QString kUseWebAccount = QStringLiteral("312");
inline const QString kUseBackup = QStringLiteral("313");
inline const QString kUseUpdate = QStringLiteral("314");
inline const QString kUseWelcome = QStringLiteral("315");
inline const QString kUseSwitchUser = QStringLiteral("316");
inline const QString kUseAbout = QStringLiteral("317");
inline const QString kUseRename = QStringLiteral("301");
inline const QString kUseChangePassword = QStringLiteral("302");
inline const QString kUseOldVersion = QStringLiteral("321");
inline const QString kUseSwitchMode = QStringLiteral("322");

}  // namespace TrayNames
