#pragma once
#include <QString>

// The words the settings dialog shares with its tests: captions and the
// messages a save shows. The settings' keys and defaults are the table of
// qvbll/SysSettings.h.
namespace SysSettingNames {

inline const QString kTitle = QStringLiteral("店铺信息");
inline const QString kShopTab = QStringLiteral("店铺信息");
inline const QString kSystemTab = QStringLiteral("系统设置");
inline const QString kPrompt = QStringLiteral("设置后显示在打印表头");
inline const QString kWholesale = QStringLiteral("批发");
inline const QString kRetail = QStringLiteral("零售");
inline const QString kWholesaleRetail = QStringLiteral("批零兼营");
inline const QString kClothing = QStringLiteral("服装鞋帽");

inline const QString kMainIni = QStringLiteral("QVMain.ini");

// Beside the close choice where the desktop has no tray.
inline const QString kNoTray = QStringLiteral("（桌面没有托盘，将最小化到任务栏）");

// Usage records: industry features on and off, the avatar dialog.
inline const QString kUseIndustryOn = QStringLiteral("419");
inline const QString kUseIndustryOff = QStringLiteral("420");
inline const QString kUseAvatar = QStringLiteral("318");

inline const QString kBadEmail = QStringLiteral("电子邮箱的格式应为：**@**.** ！");
inline const QString kBadQQ = QStringLiteral("QQ号应该为5位以上的数字 ！");
inline const QString kNoIndustry = QStringLiteral("请选择行业范围 ！");
inline const QString kNoRecovery = QStringLiteral("电子邮箱或QQ号至少要填一个，用于找回密码 ！");
inline const QString kClothingLocked = QStringLiteral("服装鞋帽明细插件已经使用，无法切换行业！");
inline const QString kClothingKept = QStringLiteral("服装鞋帽明细插件已经使用，不可再取消！");
inline const QString kPriceFewer = QStringLiteral("小数位数变少会影响以前数据，确定变更吗？");
inline const QString kCountFewer = QStringLiteral("小数位变小，会影响以前的数据，确定变更吗？");

inline const QString kSaveCaption = QStringLiteral("公司信息");
inline const QString kIndustrySaveFailed = QStringLiteral("保存行业信息失败!");
inline const QString kSaveFailed = QStringLiteral("保存设置失败，请重试！");
inline const QString kRestartCaption = QStringLiteral("钧衡簿");
inline const QString kClothingOn = QStringLiteral("您已经启用钧衡簿的服装鞋帽行业特性，需重启钧衡簿后才会生效！");
inline const QString kClothingOff = QStringLiteral("您已经取消钧衡簿的服装鞋帽行业特性，需重启钧衡簿后才会生效！");

}  // namespace SysSettingNames
