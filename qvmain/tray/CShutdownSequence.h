#pragma once
#include <QString>
#include <QStringList>

#include <functional>

class IShellHost;
struct ShellFlags;

// The close of the main window: whether it hides in the tray or the program
// exits (a saved choice or the exit-choice dialog), and the exit itself as
// an ordered list of steps:
//
//   hide window, stop background work (timers, workers joined, sign-off),
//   save message count, close web applications, record use time, remove
//   tray icon, unregister hot keys, release windows, clear print data,
//   close connections, exit backup, [start successor], end main loop.
//
// The window is only hidden while the steps still use it; the workers are
// joined before the connections close; the backup is taken from the closed
// files; a restart starts the new copy only after the backup exists. A step
// that throws is logged and the exit goes on.
class CShutdownSequence {
public:
    enum class Decision { Stay, Hide, Exit };

    CShutdownSequence(IShellHost& host, ShellFlags& flags);

    // ---- Parts that other objects provide (all optional) ----
    std::function<void()> removeTrayIcon;
    std::function<void()> unregisterHotKeys;
    // The exit-choice dialog: 0 nothing chosen, 1 minimise, 2 exit. The
    // default runs CExitChoiceDlg over the main window.
    std::function<int()> askExitChoice;
    // Starts the new copy of the program; false when it did not start. The
    // default starts this program's file with its arguments.
    std::function<bool()> startSuccessor;

    // WM_CLOSE, the close button, the tray menu's exit: true when the
    // program exits (its main loop has been ended).
    bool OnClose();
    // The session ends: as OnClose, never asking, following ExitValue.
    bool OnQueryEndSession();
    // A restart: RESTART = 1 in QVMain.ini, then the close runs without a
    // question as soon as the event loop is back (hidden at once when
    // hideWindow is set).
    void RequestRestart(bool hideWindow);

    // The exit decision alone (after the lock and welcome checks).
    [[nodiscard]] Decision Decide();
    // The exit steps; the steps run so far and the exit code.
    void RunExit();
    [[nodiscard]] const QStringList& StepsRun() const { return m_steps; }
    [[nodiscard]] int ExitCode() const { return m_exitCode; }

private:
    void Step(const QString& name, const std::function<void()>& body);
    void StartSuccessor();
    [[nodiscard]] QString Folder() const;

    IShellHost& m_host;
    ShellFlags& m_flags;
    QStringList m_steps;
    int m_exitCode = 0;
    bool m_exited = false;
};
