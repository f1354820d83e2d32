#pragma once
#include <BackgroundNames.h>

#include <QString>

// The updater's files, INI keys and the texts it shows. The names the main
// program shares with it are the main program's.
namespace UpgradeNames {

inline const QString& kIni = BackgroundNames::kUpgradeIni;
inline const QString& kFolder = BackgroundNames::kUpgradeFolder;
inline const QString kMainApp = QStringLiteral("MainApp");
inline const QString& kOptions = BackgroundNames::kOptions;
inline const QString kTitleKey = QStringLiteral("Title");
inline const QString kWebKey = QStringLiteral("Web");
inline const QString kLinkKey = QStringLiteral("Link");
inline const QString kProgramKey = QStringLiteral("Program");
inline const QString kMsgBoxKey = QStringLiteral("MsgBox");
inline const QString kDownLoadOkKey = QStringLiteral("DownLoadOK");
inline const QString& kInstallKey = BackgroundNames::kInstallKey;
inline const QString kFilePathKey = QStringLiteral("filePath");
inline constexpr int kKeyMaxChars = 63;

inline const QString kDefaultTitle = QStringLiteral("钧衡簿升级程序");
inline const QString kDefaultProgram = QStringLiteral("QVMain");
inline const QString kDefaultMsgBoxTitle = QStringLiteral("钧衡簿提示");
inline const QString& kSingleInstanceName = BackgroundNames::kUpdaterProgram;
// The updater's own file in the program folder, and the new one an update
// leaves beside it until the running updater has ended.
inline const QString& kUpdaterFile = BackgroundNames::kUpdaterProgram;
inline const QString kUpdaterPending = BackgroundNames::kUpdaterProgram + QStringLiteral(".new");
inline const QString kProductSite = QStringLiteral("https://www.junhengbu.cn/");

// The waybill program learns from this key that its city table is new.
inline const QString kWaybillIni = QStringLiteral("WBLMain.ini");
inline const QString kWaybillSetting = QStringLiteral("Setting");
inline const QString kAreaUpdateKey = QStringLiteral("AreaUpdate");
inline const QString kAreaDb = QStringLiteral("area.db");

inline const QString kNoServer = QStringLiteral("连接升级服务器失败，请确认网络连接正常后重试!");
inline const QString kNoServerInstaller = QStringLiteral("连接升级服务器失败，请确认网络连接后重试！");
inline const QString kUpToDate = QStringLiteral("您的钧衡簿软件已经是最新版本，无需升级");
inline const QString kUpToDateNeutral = QStringLiteral("您的软件已经是最新版本，无需升级");
inline const QString kOffer = QStringLiteral("您可以升级至：V%1");
inline const QString kHeadingNew = QStringLiteral("钧衡簿V%1最新升级功能说明：");
inline const QString kHeadingNewNeutral = QStringLiteral("最新版本V%1最新升级功能说明：");
inline const QString kHeadingInstalled = QStringLiteral("钧衡簿V%1新增功能说明：");
inline const QString kInstalledLine = QStringLiteral("您的当前版本是：V%1");
inline const QString kFailed = QStringLiteral("钧衡簿软件升级失败!");
inline const QString kInstallQuestion =
    QStringLiteral("升级程序下载完成！\r\n安装前需要关闭钧衡簿软件。\r\n是否立即安装？");
inline const QString kWaitingForMain = QStringLiteral("正在等待钧衡簿退出…");
inline const QString kMainStillRunning = QStringLiteral("请先退出钧衡簿软件，然后点确定继续安装。");
inline constexpr int kMainExitWaitMs = 120000;

}  // namespace UpgradeNames
