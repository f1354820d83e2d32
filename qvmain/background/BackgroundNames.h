#pragma once
#include <QString>

// The numbers and names the background work speaks: timer ids and periods,
// files of the program folder, INI sections and keys, fixed paths of the
// web service and the log lines other tools look for.
namespace BackgroundNames {

// ---- Timers of the main window ----
enum TimerId : int {
    kTimerUpdateCheck = 2,
    kTimerProdCache = 3,
    kTimerOnlineClock = 4,
    kTimerBackOnline = 6,
    kTimerMsgCount = 7,
    kTimerUsedHour = 8,
    kTimerTrayRelease = 9,
    kTimerMemo = 10,
    kTimerAppStore = 11,
    kTimerStoreKeepAlive = 12,
    kTimerMonthly = 14,
    kTimerCloudBackup = 15,
};
inline constexpr int kUpdateCheckMs = 30000;
inline constexpr int kUpdatePostponeMs = 60000;
inline constexpr int kProdCacheMs = 10;
inline constexpr int kOnlineClockMs = 15000;
inline constexpr int kBackOnlineMs = 10000;
inline constexpr int kMsgCountMs = 300000;
inline constexpr int kUsedHourMs = 1800000;
inline constexpr int kTrayReleaseMs = 350;
inline constexpr int kMemoMs = 120000;
inline constexpr int kAppStoreMs = 10000;
inline constexpr int kStoreKeepAliveMs = 600000;
inline constexpr int kCloudBackupMs = 1000;
// The online clock counts 15 s a tick; past a day it rolls over.
inline constexpr int kClockStepSeconds = 15;
inline constexpr int kSecondsPerDay = 86400;
inline constexpr int kSecondsPerHour = 3600;
inline constexpr int kMonthlyDelayStepMs = 30000;

// ---- Files and folders of the program folder ----
inline const QString kMainIni = QStringLiteral("QVMain.ini");
inline const QString kOperateIni = QStringLiteral("QVOperate.ini");
inline const QString kAdvIni = QStringLiteral("QVAdv.ini");
inline const QString kDataDb = QStringLiteral("data.db");
inline const QString kStatsDb = QStringLiteral("syscfg");
inline const QString kLoginPicture = QStringLiteral("skin2/login/loginl.bmp");
inline const QString kLoginPictureDefault = QStringLiteral("skin2/login/loginl0.bmp");
inline const QString kStorePicture = QStringLiteral("skin2/Adv/tbadv.bmp");
inline const QString kTemplateFolder = QStringLiteral("BackupNoteFiles/");
inline const QString kTemplateSuffix = QStringLiteral(".ndf");
// The updater's download folder, its settings file and the updater itself.
inline const QString kUpgradeFolder = QStringLiteral("upgrade/");
inline const QString kUpgradeIni = QStringLiteral("upgrade/upgrade.ini");
inline const QString kUpdaterProgram = QStringLiteral("Upgrade");

// ---- INI sections and keys ----
inline const QString kSysConfig = QStringLiteral("SYSCONFIG");
inline const QString kFunListKey = QStringLiteral("FunList");
inline const QString kTemplateListKey = QStringLiteral("EXPPRINTTEMP");
inline const QString kOptions = QStringLiteral("Options");
inline const QString kInstallKey = QStringLiteral("install");
inline const QString kShowTooltip = QStringLiteral("SHOWTOOLTIP");
inline const QString kHelpSection = QStringLiteral("HLEP");
inline const QString kHelpKey = QStringLiteral("URL");
inline constexpr int kFunListMaxChars = 1024;
inline constexpr int kIniTextMaxChars = 256;

// ---- Web service: fixed paths, names and values ----
inline const QString kRemotePath = QStringLiteral("/jhb/");
inline const QString kVersionFile = QStringLiteral("version2.0.xml");
inline const QString kProductId = QStringLiteral("S1S010S001");
inline const QString kProductVersion = QStringLiteral("2.0");
inline const QString kProductName = QStringLiteral("钧衡簿");

// ---- Window titles and texts the main window shows ----
inline const QString kUpgradeNoticeTitle = QStringLiteral("钧衡簿升级提醒");
inline const QString kMemoNoticeTitle = QStringLiteral("备忘录提醒");
inline const QString kAppCenterNoticeTitle = QStringLiteral("应用中心消息");
inline const QString kInstallQuestionCaption = QStringLiteral("更新软件提示");
inline const QString kInstallQuestion =
    QStringLiteral("您的钧衡簿软件需要更新！执行更新过程会关闭钧衡簿软件。请确认是否立即更新？");

}  // namespace BackgroundNames
