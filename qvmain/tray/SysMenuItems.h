#pragma once
#include <QList>
#include <QString>

class CSkinMenu;

// The items of the system menu ("设置"), by the state they depend on.
namespace SysMenuItems {

struct State {
    bool webRegistered = false;   // a web-service account is stored
    int accountMode = 1;          // 0 flow mode, 1 standard mode
    bool clothingInUse = false;   // clothing detail data exists
    bool industryFeature = false; // the clothing-trade feature is on
    bool canRunOldVersion = false;
    // The desktop has a tray whose menu offers the way out; without one
    // this menu does.
    bool trayAvailable = true;
};

struct Item {
    int id;  // 0: a separator
    QString text;
};

[[nodiscard]] QList<Item> Items(const State& state);
// Appends the items, owner-drawn and without icons.
void Fill(CSkinMenu& menu, const QList<Item>& items);

}  // namespace SysMenuItems
