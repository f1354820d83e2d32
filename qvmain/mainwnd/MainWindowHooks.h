#pragma once
#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

// What other parts of the program plug into the main window: the system
// menu, tray and lock, the exit path, and the windows of other subsystems
// it opens (settings, web applications, SMS, cloud backup, cashier, memo).
// An empty hook means the part is not there yet: the window then does the
// plain thing said at each hook.
struct MainWindowHooks {
    // Button "设置": the system menu. Empty: nothing.
    std::function<void()> systemMenu;
    // Button "提问". Empty: nothing.
    std::function<void()> question;
    // Minimise: whether a tray icon can bring a hidden window back; then
    // the window hides to the tray, else it is minimised as usual.
    std::function<bool()> hideToTray;
    // Close: the whole exit path. Empty: the window's own short one (timers
    // and workers stopped, pages closed, connections closed, exit backup).
    std::function<void()> exitPath;
    // While locked: shows the lock's notice.
    std::function<void()> lockedTip;
    // The settings dialog (head picture button): its result, 1 for OK.
    std::function<int()> settingsDialog;
    // A web application's window for a function name; null when none.
    std::function<QWidget*(const QString& name)> makeWebApp;
    std::function<void(QWidget* window)> presentWebApp;
    // The SMS window; null when it cannot be made.
    std::function<QWidget*()> makeSmsWindow;
    // Whether the SMS window is sending (it then refuses to be closed).
    std::function<bool(QWidget* window)> smsSending;
    // The cloud-disk backup: whether its component loads, and the dialog.
    std::function<bool()> cloudComponentLoads;
    std::function<void()> cloudBackupDialog;
    std::function<void()> startCloudComponentDownload;
    // The barcode cashier for an amount: 1 when a payment was taken.
    std::function<int(double amount)> cashier;
    // The memo window, modal: open mode 3 with a note id or 4 with a time.
    std::function<void(int mode, const QVariant& value)> memoWindow;
    // Runs an external program of the program folder or opens an address.
    std::function<bool(const QString& program)> runProgram;
    std::function<bool(const QString& url)> openUrl;
};
