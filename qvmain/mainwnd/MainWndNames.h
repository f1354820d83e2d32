#pragma once
#include <BackgroundNames.h>
#include <ShellNames.h>

#include <QString>

// The texts, pictures, operation codes and sizes the main window speaks,
// kept in one place.
namespace MainWndNames {

// ---- Window ----
inline const QString& kProductName = ShellNames::kProgramTitle;
inline const QString kHomeTab = QStringLiteral(" 首 页 ");
inline const QString kPriceTab = QStringLiteral("报价");
inline const QString kAppCenterTab = QStringLiteral("应用中心");
inline const QString kAddAppTile = QStringLiteral("添加应用");
// The client size of the window's template, and the size of a small screen.
inline constexpr int kClientWidth = 820;
inline constexpr int kClientHeight = 591;
inline constexpr int kSmallScreenHeight = 600;
inline constexpr int kSmallWidth = 800;
inline constexpr int kSmallHeight = 570;
inline constexpr int kCornerSize = 3;
inline constexpr int kFrameInset = 6;

// ---- Operation codes recorded for the usage statistics ----
inline const QString kOpLogin = QStringLiteral("111");
inline const QString kOpPriceSearch = QStringLiteral("109");
inline const QString kOpAppCenter = QStringLiteral("308");
inline const QString kOpMood = QStringLiteral("319");
inline const QString kOpManageApps = QStringLiteral("309");
inline const QString kOpForum = QStringLiteral("305");
inline const QString kOpHelp = QStringLiteral("307");

// ---- Texts ----
inline const QString kMoodPlaceholder = QStringLiteral("点击设置心情");
inline const QString kProfileIncomplete = QStringLiteral("店铺信息 - 请完善资料！");
inline const QString kProfileComplete = QStringLiteral("店铺信息");
inline const QString kCreditLine = QStringLiteral("小店记账 · 进销存");
// The links' line break and blanks stand outside the links, so no blank
// is drawn underlined; the links' commands are the old ones.
inline const QString kAddAppHint =
    QStringLiteral("\r\n我的应用去哪了？\r\n点击\"添加应用\"查看全部！"
                   "\r\n\r\n<b><a msg=\"立即查看\">立即查看</a></b>　<b><a msg=\"下次查看\">我知道了</a></b>");
inline const QString kPriceSearchMissing = QStringLiteral("货品报价功能暂未开放。");
inline const QString kTileNotReady = QStringLiteral("（此功能暂未开放）");
// The buttons of a home group and the side panel's expand tooltips by group
// kind 4, 2, 1.
inline const QString kGroupAdd = QStringLiteral("添加");
inline const QString kGroupManage = QStringLiteral("管理");
inline const QString kGroupSave = QStringLiteral("保存");
inline const QString kGroupCancel = QStringLiteral("取消");
inline const QString kExpandTipShops = QStringLiteral("展开或收缩基础应用");
inline const QString kExpandTipReports = QStringLiteral("展开或收缩经营报告应用");
inline const QString kExpandTipTools = QStringLiteral("展开或收缩实用工具应用");

// ---- INI files, sections and keys ----
// The shared ones as the application object and the background work name
// them.
inline const QString& kMainIni = ShellNames::kMainIni;
inline const QString& kSysConfig = ShellNames::kSysConfig;
inline const QString& kOperateIni = BackgroundNames::kOperateIni;
inline const QString& kShowTooltip = BackgroundNames::kShowTooltip;
inline const QString& kFunList = BackgroundNames::kFunListKey;
inline const QString kUserData = QStringLiteral("USERDATA");
inline const QString kMsgCount = QStringLiteral("MSGCOUNT");
inline const QString kVersionFlag = QStringLiteral("VersionFlag");
inline const QString kInstallId = QStringLiteral("ID");
inline const QString kShowOnlineUser = QStringLiteral("ShowOnLineUser");
inline const QString kHintStandardMode = QStringLiteral("切换标准模式");
inline const QString kHintAddApp = QStringLiteral("添加应用提示");
// The window's place between runs (WindowPlace).
inline const QString kPlaceSection = QStringLiteral("MAINWINDOW");
inline const QString kPlaceLeft = QStringLiteral("Left");
inline const QString kPlaceTop = QStringLiteral("Top");
inline const QString kPlaceWidth = QStringLiteral("Width");
inline const QString kPlaceHeight = QStringLiteral("Height");
inline const QString kPlaceMaximized = QStringLiteral("Maximized");

// ---- Pictures (relative to the program folder) ----
inline const QString kPicClose[4] = {QStringLiteral("Skin2/main/btn_close_normal.bmp"),
                                     QStringLiteral("Skin2/main/btn_close_on.bmp"),
                                     QStringLiteral("Skin2/main/btn_close_press.bmp"),
                                     QStringLiteral("Skin2/main/btn_close_normal.bmp")};
inline const QString kPicMax[4] = {QStringLiteral("Skin2/main/btn_max_normal.bmp"),
                                   QStringLiteral("Skin2/main/btn_max_on.bmp"),
                                   QStringLiteral("Skin2/main/btn_max_press.bmp"),
                                   QStringLiteral("Skin2/main/btn_max_on.bmp")};
inline const QString kPicRestore[4] = {QStringLiteral("Skin2/main/restore_normal.bmp"),
                                       QStringLiteral("Skin2/main/restore_on.bmp"),
                                       QStringLiteral("Skin2/main/restore_press.bmp"),
                                       QStringLiteral("Skin2/main/restore_on.bmp")};
inline const QString kPicMin[4] = {QStringLiteral("Skin2/main/btn_min_normal.bmp"),
                                   QStringLiteral("Skin2/main/btn_min_on.bmp"),
                                   QStringLiteral("Skin2/main/btn_min_press.bmp"),
                                   QStringLiteral("Skin2/main/btn_min_on.bmp")};
inline const QString kPicTabBack = QStringLiteral("Skin2/Tab_Back.bmp");
inline const QString kPicMood[4] = {QStringLiteral("Skin2/main/btn_set_emotion.bmp"),
                                    QStringLiteral("Skin2/main/btn_set_emotion_on.bmp"),
                                    QStringLiteral("Skin2/main/btn_set_emotion_on.bmp"),
                                    QStringLiteral("Skin2/main/btn_set_emotion.bmp")};
inline const QString kPicDefaultHead = QStringLiteral("Skin2/login/default.bmp");
inline const QString kPicHeadWarning = QStringLiteral("Skin2/login/warning.bmp");

}  // namespace MainWndNames
