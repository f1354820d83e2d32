/*
 * Builds the system menu in two steps: a state is turned into a plain list of ids and texts, then
 * the list is appended to a skin menu. The list can thus be examined without a menu. Id 0 stands
 * for a separator in both steps.
 */
#include "SysMenuItems.h"

#include "TrayNames.h"

#include <CSkinMenu.h>

namespace SysMenuItems {

QList<Item> Items(const State& state)
{
    using namespace TrayNames;
    QList<Item> items{{kCmdShopInfo, QStringLiteral("店铺信息(&D)")},
                      {kCmdSystemSettings, QStringLiteral("系统设置(&S)")},
                      {0, {}}};
    if (state.webRegistered)
        items.append({kCmdLoginAgain, QStringLiteral("重新登录拓屿网(&L)")});
    else
        items.append({kCmdRegister, QStringLiteral("注册与登录(&L)")});
    items.append({{kCmdRenameUser, QStringLiteral("修改用户名称")},
                  {kCmdChangePassword, QStringLiteral("修改用户密码")},
                  {0, {}},
                  {kCmdBackup, QStringLiteral("数据备份与恢复(&B)")},
                  {kCmdLock, QStringLiteral("屏幕锁定  Alt + Delete")},
                  {0, {}},
                  {kCmdUpdate, QStringLiteral("在线升级(&O)")},
                  {kCmdWelcome, QStringLiteral("欢迎界面(&W)")},
                  {0, {}},
                  {kCmdSwitchUser, QStringLiteral("切换用户(&R)")}});
    // Mode 0 offers the standard mode; any other value offers flow mode, unless clothing data or
    // the industry feature rules it out, and then no switch appears. Both directions share one
    // command id.
    if (state.accountMode == 0)
        items.append({kCmdSwitchMode, QStringLiteral("切换到标准记账模式(&M)")});
    else if (!state.clothingInUse && !state.industryFeature)
        items.append({kCmdSwitchMode, QStringLiteral("切换到流水记账模式(&M)")});
    if (state.canRunOldVersion)
        items.append({kCmdOldVersion, QStringLiteral("切换到1.0.0.x版本(&Y)")});
    items.append({{0, {}}, {kCmdAbout, QStringLiteral("关于钧衡簿(&A)")}});
    // The separator is added together with the exit item, so the menu does not end in a line.
    if (!state.trayAvailable)
        items.append({{0, {}}, {kCmdExit, kSysMenuExit}});
    return items;
}

// Does not clear the menu first: filling it twice would double the items.
void Fill(CSkinMenu& menu, const QList<Item>& items)
{
    for (const Item& item : items) {
        if (item.id == 0)
            menu.AppendMenu(CSkinMenu::MfSeparator, 0, QString());
        else
            menu.AppendMenu(CSkinMenu::MfOwnerDraw, item.id, item.text);
    }
}

}  // namespace SysMenuItems
