/*
 * Runs a job on a worker thread while the calling thread waits in an event loop, with a window
 * that reports on the work. The job and the window meet in one TaskProgress: the window polls it
 * on a timer, and a cancel request travels back through it, so the worker needs no widget. RunTask
 * holds the window back for a short delay and drops it afterwards, while RunTaskIn borrows one
 * that is already there. Both start the thread through JobThread, wait in its loop, and then ask
 * End() for the outcome.
 */
#include "CTaskProgressDlg.h"

#include <CSkinBtn.h>
#include <CSkinLabel.h>
#include <CSuperLog.h>
#include <ProgramFolder.h>

#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <exception>
#include <memory>

namespace {
// Joins the two parts as they are; no separator is put between them.
QString Skin(const QString& relative) { return ProgramFolder::path() + relative; }
}  // namespace

CTaskProgressDlg::CTaskProgressDlg(QWidget* parent, const QString& title, TaskProgress& progress, bool cancellable)
    : CCaptionlessDlg(parent), m_progress(progress), m_cancellable(cancellable)
{
    setObjectName(QStringLiteral("taskProgress"));
    setFixedSize(kWidth, kHeight);
    m_look.backMargins = QMargins(1, 10, 1, 1);
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    m_step = new CSkinLabel(this);
    m_step->setObjectName(QStringLiteral("step"));
    m_bar = new CSkinLabel(this);
    m_bar->setObjectName(QStringLiteral("progress"));
    m_bar->SetProgressMode();
    m_bar->SetMode(CSkinLabel::ModeProgress, title);
    m_bar->SetProgress(0);
    m_count = new CSkinLabel(this);
    m_count->setObjectName(QStringLiteral("count"));
    m_btnCancel = new CSkinBtn(QStringLiteral("取消"), this);
    m_btnCancel->setObjectName(QStringLiteral("cancel"));
    m_btnCancel->SetBitmaps(Skin(QStringLiteral("Skin2/btn/btn_normal.bmp")), Skin(QStringLiteral("Skin2/btn/btn_on.bmp")),
                            Skin(QStringLiteral("Skin2/btn/btn_press.bmp")), Skin(QStringLiteral("Skin2/btn/btn_on.bmp")));
    // Keeps QDialog from picking this as its default button, which Enter would press.
    m_btnCancel->setAutoDefault(false);
    m_btnCancel->setEnabled(cancellable);
    connect(m_btnCancel, &QPushButton::clicked, this, &CTaskProgressDlg::reject);

    const int r = kWidth;
    const int b = kHeight;
    m_step->setGeometry(FromLTRB(15, 36, r - 15, 56));
    m_bar->setGeometry(FromLTRB(15, 60, r - 15, 82));
    m_count->setGeometry(FromLTRB(15, 88, r - 15, 108));
    m_btnCancel->setGeometry(FromLTRB(r - 80, b - 35, r - 10, b - 10));

    m_timer = new QTimer(this);
    m_timer->setInterval(kRefreshMs);
    connect(m_timer, &QTimer::timeout, this, &CTaskProgressDlg::Refresh);
    // The first tick comes only after kRefreshMs, so the direct Refresh() below fills the labels
    // before the window is first shown.
    m_timer->start();
    Refresh();
}

QString CTaskProgressDlg::StepText() const { return m_step->text(); }

QString CTaskProgressDlg::CountText() const { return m_count->text(); }

void CTaskProgressDlg::Refresh()
{
    // One snapshot serves the whole pass. Labels, bar and button are touched only when their value
    // differs, since this runs about 20 times a second.
    const TaskProgress::Seen seen = m_progress.Look();
    if (m_step->text() != seen.step)
        m_step->setText(seen.step);
    // m_percent starts at -1, so a first reading of 0 still reaches the bar.
    if (seen.percent != m_percent) {
        m_percent = seen.percent;
        m_bar->SetProgress(m_percent);
    }
    // The first case that holds wins: a pending cancel, then the job's reason for not stopping,
    // then the numbers. With done 3 and total 10 the line reads 已完成3，共10; with total 0 it stays
    // empty and clears the older text.
    QString count;
    if (seen.cancelled)
        count = QStringLiteral("正在取消……");
    else if (!seen.cancellable && !seen.notCancellableWhy.isEmpty())
        count = seen.notCancellableWhy;
    else if (seen.total > 0)
        count = QStringLiteral("已完成%1，共%2").arg(seen.done).arg(seen.total);
    if (m_count->text() != count)
        m_count->setText(count);
    // The caller's option, the job's present state and an earlier cancel each suffice to disable
    // the button, so a second click cannot follow the first.
    const bool canCancel = m_cancellable && seen.cancellable && !seen.cancelled;
    if (m_btnCancel->isEnabled() != canCancel)
        m_btnCancel->setEnabled(canCancel);
}

void CTaskProgressDlg::reject()
{
    // The window closes when the job ends; until then closing it is a
    // request to cancel, honoured only while the job can stop.
    if (m_cancellable)
        (void)m_progress.Cancel();
    // Shows the cancel at once instead of at the next tick. The base reject() is not called, so
    // the window stays open.
    Refresh();
}

namespace {

// The job on a thread of its own; the window thread waits for it in an
// event loop that its end quits.
class JobThread {
public:
    // title is copied into the thread's function, but job and progress are held by reference and
    // must outlive this object.
    JobThread(const QString& title, const std::function<bool(TaskProgress&)>& job, TaskProgress& progress)
    {
        m_thread.reset(QThread::create([this, title, &job, &progress] {
            // An exception that left the thread's function would terminate the program, so both
            // handlers turn it into a failed job.
            try {
                m_ok = job(progress);
            } catch (const std::exception& e) {
                CSuperLog::WriteLog(QStringLiteral("%1: %2").arg(title, QString::fromLocal8Bit(e.what())),
                                    LOG_LEVEL_ERROR, true);
                m_ok = false;
            } catch (...) {
                CSuperLog::WriteLog(QStringLiteral("%1: 未知错误").arg(title), LOG_LEVEL_ERROR, true);
                m_ok = false;
            }
            // Set last on every path: whoever sees it true also sees the final m_ok.
            m_finished = true;
        }));
        // The thread's own finished signal reaches the window thread's loop.
        QObject::connect(m_thread.get(), &QThread::finished, &m_loop, &QEventLoop::quit, Qt::QueuedConnection);
        // Started after the connect, so even a job that ends at once has its finished signal
        // delivered.
        m_thread->start();
    }
    // The thread's function uses this object's members and the caller's references, so none of
    // them may go before it has ended.
    ~JobThread() { m_thread->wait(); }
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    [[nodiscard]] bool Finished() const { return m_finished; }
    [[nodiscard]] QEventLoop& Loop() { return m_loop; }
    // Waits in the loop until the job has ended.
    void WaitToEnd()
    {
        // m_finished is set before the thread emits finished. While it is still false here, the
        // quit is yet to come, so exec() cannot miss it; a quit from elsewhere just leads to
        // another round.
        while (!m_finished)
            m_loop.exec();
    }
    [[nodiscard]] TaskEnd End(const TaskProgress& progress)
    {
        // m_finished turns true inside the thread's function, a moment before the thread itself
        // has ended.
        m_thread->wait();
        // Success is tested first: a job that completes and returns true although 取消 was clicked
        // counts as Done.
        if (m_ok)
            return TaskEnd::Done;
        return progress.Cancelled() ? TaskEnd::Cancelled : TaskEnd::Failed;
    }

private:
    QEventLoop m_loop;
    std::atomic<bool> m_ok{false};
    std::atomic<bool> m_finished{false};
    std::unique_ptr<QThread> m_thread;
};

}  // namespace

TaskEnd RunTask(QWidget* parent, const QString& title, const std::function<bool(TaskProgress&)>& job,
                TaskOptions options)
{
    // Declared before the JobThread, so it is destroyed after the thread has been waited for.
    TaskProgress progress;
    // Both options are applied before the thread starts, so the job runs under them from its first
    // step.
    if (!options.cancellable)
        progress.Uncancellable({});
    if (options.cancelAt >= 0)
        progress.CancelAt(options.cancelAt);
    JobThread thread(title, job, progress);

    // First the job runs unseen, the program painting but taking no input;
    // a job that outlasts the delay gets its window, modal over the rest.
    if (options.showAfterMs > 0) {
        // The loop is the timer's context object, so a shot still pending when the loop is
        // destroyed is dropped. With the default 300 ms, a job of 120 ms quits the loop itself and
        // gets no window; one of 2 s is interrupted at 300 ms and shown for the rest.
        QTimer::singleShot(options.showAfterMs, &thread.Loop(), &QEventLoop::quit);
        thread.Loop().exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!thread.Finished()) {
        CTaskProgressDlg window(parent, title, progress, options.cancellable);
        window.show();
        window.raise();
        thread.WaitToEnd();
        window.hide();
    }
    return thread.End(progress);
}

TaskEnd RunTaskIn(CTaskProgressDlg& window, const std::function<bool(TaskProgress&)>& job)
{
    window.Refresh();
    JobThread thread(window.windowTitle(), job, window.Progress());
    thread.WaitToEnd();
    // The job may have reported more after the last tick; this brings the window, which stays, to
    // the final state.
    window.Refresh();
    return thread.End(window.Progress());
}
