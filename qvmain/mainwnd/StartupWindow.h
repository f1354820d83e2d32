#pragma once
#include <TaskProgress.h>

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class CTaskProgressDlg;

// The first window of a start: on screen, painted, before the start-up looks
// at or copies the books, which on a shop of some years takes seconds; that
// work runs on a worker (with files and connections of its own) while this
// window repaints with its step in words and a bar. The steps the window
// thread takes afterwards (opening the databases) still show it; it goes
// before the login.
class StartupWindow {
public:
    static inline const QString kCheckStep = QStringLiteral("正在检查数据……");
    static inline const QString kBackupStep = QStringLiteral("正在备份数据……");
    static inline const QString kOpenStep = QStringLiteral("正在打开数据……");

    // Told, on the worker, at every step it begins, whether the window was
    // on screen by then (tests).
    using StepWatcher = std::function<void(const QString& step, bool windowShown)>;

    explicit StartupWindow(StepWatcher watcher = {});
    ~StartupWindow();
    StartupWindow(const StartupWindow&) = delete;
    StartupWindow& operator=(const StartupWindow&) = delete;

    // Shows and paints the window (again after Hide).
    void Show();
    // Out of the way of a message box.
    void Hide();
    // Runs job on a worker while the window repaints; false when it failed
    // or threw (logged).
    bool Run(const std::function<bool(StartupWindow&)>& job);
    // A new step: from the worker, or from the window thread between jobs
    // (then painted at once).
    void Step(const QString& words);
    [[nodiscard]] TaskProgress& Progress() { return m_progress; }
    [[nodiscard]] bool Shown() const { return m_shown; }

private:
    TaskProgress m_progress;
    std::unique_ptr<CTaskProgressDlg> m_window;
    std::atomic<bool> m_shown{false};
    std::atomic<bool> m_running{false};
    StepWatcher m_watcher;
};
