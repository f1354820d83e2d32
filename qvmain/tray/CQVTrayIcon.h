#pragma once
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QSystemTrayIcon>

#include <functional>

class CHookMessageFilter;
class CSkinMenu;
class QWidget;
struct ShellFlags;

// The program's icon in the notification area. A left click hides or shows
// the main window (with the dialog it had in front); a right click opens
// the tray menu "显示主界面" / "退    出", whose command goes to the system
// menu's handler. While that menu is open the mouse-hook library is loaded
// and tells of every button press on the desktop; the menu then closes
// 350 ms later, as a menu opened from the tray does not close by itself on
// every desktop. Without the hook the menu relies on Qt's own closing.
class CQVTrayIcon : public QObject {
    Q_OBJECT
public:
    CQVTrayIcon(QWidget* mainWindow, ShellFlags& flags, QObject* parent = nullptr);
    ~CQVTrayIcon() override;

    // Adds the icon to the notification area / removes it.
    void Add();
    void Remove();
    [[nodiscard]] bool IsShown() const;
    // The icon is in a notification area that can bring a hidden window
    // back (some desktops have none: minimise there instead of hiding).
    [[nodiscard]] bool CanHideToTray() const;
    [[nodiscard]] QSystemTrayIcon& Icon() { return m_icon; }

    // The library to load while the menu is open (without its platform
    // suffix); the program folder's "hookwell" by default.
    void SetHookLibrary(const QString& path) { m_hookLibrary = path; }
    // Arms the menu's release; true when armed. By default the icon's own
    // 350 ms timer; the window passes its timer 9.
    void SetReleaseArm(std::function<bool()> arm) { m_arm = std::move(arm); }

    // The icon's mouse messages: 513 left press, 517 right release; the
    // others are ignored, as are all while a message box, the exit choice
    // or the updater is open.
    void OnTrayNotify(int mouseMessage);
    // Message 1234 of the hook: arms the release. 1 when armed.
    int OnReleaseMenu();
    // Timer 9: the open tray menu closes.
    void CloseMenu();

    // The icon's screen rectangle (best guess: the notification area does
    // not always tell).
    [[nodiscard]] QRect GetTrayIconRect() const;
    // Shows the pop-up hidden with the main window by a left click.
    void ShowTrayHiddenPopup();
    // The tray menu while it is open; null otherwise.
    [[nodiscard]] CSkinMenu* OpenMenu() const;
    // Whether the hook ran while the last menu was open.
    [[nodiscard]] bool HookRanLastTime() const { return m_hookRan; }

signals:
    // 1031 or 1032, for the system menu's command handler.
    void commandChosen(int id);
    // The menu is about to be tracked (tests and screenshots).
    void menuOpened(CSkinMenu* menu);
    // A message 1234 arrived from the hook.
    void releaseRequested();

private:
    void OnActivated(QSystemTrayIcon::ActivationReason reason);
    void OnLeftButton();
    void ShowMenu();
    [[nodiscard]] bool Ignored() const;

    QPointer<QWidget> m_main;
    ShellFlags& m_flags;
    QSystemTrayIcon m_icon;
    CHookMessageFilter* m_hookMessages = nullptr;
    QString m_hookLibrary;
    std::function<bool()> m_arm;
    QPointer<CSkinMenu> m_menu;
    bool m_hookRan = false;
};
