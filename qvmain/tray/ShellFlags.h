#pragma once
#include <QPoint>
#include <QPointer>
#include <QWidget>

// The main window's states that the tray, the system menu, the hot keys,
// the screen lock and the exit path share. One set per main window, held by
// CTrayShell; the window's own handlers (hide to tray, maximise or
// restore) write inTray and maximized through it.
struct ShellFlags {
    // Hot keys and the system menu act only while set; cleared while a
    // system-menu command or the question dialog runs.
    bool hotkeysActive = true;
    // The window is hidden in the tray (tray click, own minimise button, or
    // locked and hidden).
    bool inTray = false;
    bool maximized = false;
    // A restart (or the switch to the old program) was asked for: the exit
    // path asks nothing.
    bool restarting = false;
    // This program's own restart: the exit path starts the new copy once
    // the backup is taken.
    bool successorPending = false;
    // The tray menu's exit: exit without asking.
    bool exitNow = false;
    // The close came from the system (window manager's close, end of the
    // session): never ask, follow ExitValue.
    bool systemClose = false;
    // Closing offers the exit choice; the update check clears it before
    // it closes the program for an installer.
    bool askExitChoice = true;
    // Last click on the tray icon, screen coordinates; (0, 0) until then.
    QPoint trayClick;
    // The main window's pop-up hidden with it by a tray click.
    QPointer<QWidget> trayHiddenPopup;
    // The page shown when the lock began.
    QPointer<QWidget> hiddenPage;
};
