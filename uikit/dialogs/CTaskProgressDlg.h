#pragma once
#include "CCaptionlessDlg.h"

#include <TaskProgress.h>

#include <functional>

class CSkinBtn;
class CSkinLabel;
class QTimer;

// The window of a long job that runs on a worker: the step in words, a bar
// that moves with the work, what is done of how much, and 取消 while the job
// can still be stopped (disabled with the job's reason once it cannot).
// While it shows, the program repaints and every other window refuses input;
// Esc and closing the window ask to cancel, never leave the job running
// unseen.
class CTaskProgressDlg : public CCaptionlessDlg {
    Q_OBJECT
public:
    static constexpr int kWidth = 380;
    static constexpr int kHeight = 150;
    static constexpr int kRefreshMs = 50;

    CTaskProgressDlg(QWidget* parent, const QString& title, TaskProgress& progress, bool cancellable);

    // Reads the job's progress into the window (the timer does it while the
    // window shows).
    void Refresh();

    [[nodiscard]] QString StepText() const;
    [[nodiscard]] QString CountText() const;
    [[nodiscard]] int Percent() const { return m_percent; }
    [[nodiscard]] CSkinBtn* CancelButton() const { return m_btnCancel; }
    [[nodiscard]] TaskProgress& Progress() const { return m_progress; }

public slots:
    void reject() override;

private:
    TaskProgress& m_progress;
    CSkinLabel* m_step = nullptr;
    CSkinLabel* m_bar = nullptr;
    CSkinLabel* m_count = nullptr;
    CSkinBtn* m_btnCancel = nullptr;
    QTimer* m_timer = nullptr;
    bool m_cancellable = true;
    int m_percent = -1;
};

// How a job run by RunTask ended.
enum class TaskEnd { Done, Cancelled, Failed };

struct TaskOptions {
    // The window shows once the job has run this long, so a quick job on a
    // small shop flashes nothing; until then input waits.
    static constexpr int kShowAfterMs = 300;
    int showAfterMs = kShowAfterMs;
    bool cancellable = true;
    // Tests: the job's progress cancels itself once this many units of a
    // step are done, as a click on 取消 then would (TaskProgress::CancelAt).
    qint64 cancelAt = -1;
};

// Runs job on a thread of its own while the window thread waits in the
// progress window's loop, and returns when the job has ended. The job must
// not touch widgets nor the window thread's database connection: it opens
// its own and hands its results back through what it captured. It returns
// false on failure (an exception counts as one and is logged); a job that
// returns false after seeing Cancelled() ended as TaskEnd::Cancelled.
TaskEnd RunTask(QWidget* parent, const QString& title, const std::function<bool(TaskProgress&)>& job,
                TaskOptions options = {});

// As RunTask, behind a window the caller has shown already and keeps after
// the job (the start window: on screen before any work begins, and through
// the several jobs of the start); the job reports to window.Progress().
TaskEnd RunTaskIn(CTaskProgressDlg& window, const std::function<bool(TaskProgress&)>& job);
