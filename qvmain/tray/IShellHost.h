#pragma once
#include <QPoint>
#include <QString>

class CQVMainServices;
class QWidget;

// What the tray, the system menu, the hot keys, the screen lock and the
// exit path ask of the main window. The window implements it; every
// operation but the first two has a default for a window that lacks the
// part (a test, or a window still being built): most do nothing.
class IShellHost {
public:
    virtual ~IShellHost();

    [[nodiscard]] virtual QWidget* MainWindow() = 0;
    [[nodiscard]] virtual CQVMainServices& Services() = 0;

    // ---- Frame ----
    // Hidden while the screen is locked; null when there is none.
    [[nodiscard]] virtual QWidget* TabStrip();
    // The page shown in the tab strip; null for none.
    [[nodiscard]] virtual QWidget* ActivePage();
    // The "设置" button (hot key Ctrl+Up focuses it).
    [[nodiscard]] virtual QWidget* SettingsButton();
    // Maximise or restore (the caption button's command); the default
    // toggles between showMaximized and showNormal.
    virtual void MaxRestore();
    virtual void HideBalloon();
    // The main window's balloon at a screen point.
    virtual void ShowBalloon(const QPoint& screenPoint, const QString& text);
    // Closes the floating window of an open "报价" page.
    virtual void ClosePriceSearchPopup();
    // The lock began (the lock window is over the pages): the window puts
    // away what shows beside it until the unlock. The default: nothing.
    virtual void PutAwayForLock();
    // Whether a hidden window can be got back through the tray icon; the
    // default asks the desktop for a notification area.
    [[nodiscard]] virtual bool CanHideToTray();
    // Puts the window away "into the tray": hidden where the tray can bring
    // it back, else minimised, so that it can always be got back.
    virtual void HideToTray();

    // ---- Lock ----
    // Every refusal of the tray, the system menu, the title buttons and the
    // exit path while the screen is locked: shows the lock's notice and
    // answers true. The main window answers through its LockGate, the one
    // gate of every way in; the default answers the locked flag and shows
    // nothing.
    [[nodiscard]] virtual bool LockRefuses();

    // ---- Windows of other functions ----
    // The welcome window exists and still loads its data.
    [[nodiscard]] virtual bool WelcomeLoading();
    virtual void ShowWelcome();
    // Runs the modal dialog of a system-menu command: 1022 and 1039 the
    // settings (shop information first, system settings first), 1023 and
    // 1038 the web-service account, 1024 the backup, 1027 the about box.
    // The dialog's result; 0 when the window has none.
    virtual int RunSystemDialog(int command);
    // Command 1025: brings a running updater forward or starts one.
    virtual void RunUpdate();
    // Clothing detail data is in use (the bookkeeping mode cannot go to
    // the flow mode then).
    [[nodiscard]] virtual bool ClothingInUse();

    // ---- Exit ----
    // Kills the timers, stops and joins the workers, signs the marketplace
    // account off and reports the operator off-line; bounded in time.
    virtual void StopBackgroundWork();
    // The exit survey of an operator's first use (modal).
    virtual void ShowExitSurvey();
    // The unread-message badge text, kept in QVMain.ini at exit.
    [[nodiscard]] virtual QString MsgCount();
    // Closes every web-application window.
    virtual void CloseWebApps();
    // Releases the auxiliary windows (welcome, SMS), the page records and
    // whatever else the window keeps for the run, before the connections
    // close.
    virtual void ReleaseWindows();
    // The exit copy of data.db and syscfg, after the connections closed;
    // whether a good copy of data.db exists. The default takes it here and
    // now (CQVMainServices::BackupOnExit).
    virtual bool TakeExitCopy();
    // Arms the tray menu's release (timer 9, 350 ms); the default uses a
    // timer of the tray icon.
    [[nodiscard]] virtual bool ArmTrayRelease();
    // Ends the main window's loop with the exit code; the default ends a
    // dialog's exec() (rejected) or else the application's loop.
    virtual void EndMainLoop(int exitCode);
};
