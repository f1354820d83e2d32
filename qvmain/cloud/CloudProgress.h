#pragma once
#include <TaskProgress.h>

#include <QString>

#include <atomic>
#include <mutex>

// The state of one transfer: the worker writes, the window thread reads,
// and either may ask for a cancel. A transfer under a long-task window
// follows that window's record: its bar shows the bytes, and its 取消 ends
// the transfer as Cancel() would.
class CloudProgress {
public:
    CloudProgress() = default;
    explicit CloudProgress(TaskProgress& window) : m_window(&window) {}
    CloudProgress(const CloudProgress&) = delete;
    CloudProgress& operator=(const CloudProgress&) = delete;

    void Query(double& total, double& done) const
    {
        total = m_total.load();
        done = m_done.load();
    }
    [[nodiscard]] double total() const { return m_total.load(); }
    [[nodiscard]] double done() const { return m_done.load(); }

    void Cancel() { m_cancelled.store(true); }
    [[nodiscard]] bool cancelled() const { return m_cancelled.load() || (m_window && m_window->Cancelled()); }

    // Used by the transfer: a new transfer starts at 0 and not cancelled.
    void Reset()
    {
        m_total.store(0);
        m_done.store(0);
        m_cancelled.store(false);
        SetRefusedHost(QString());
    }
    void Set(double total, double done)
    {
        m_total.store(total);
        m_done.store(done);
        if (m_window) {
            m_window->SetTotal(qint64(total));
            m_window->SetDone(qint64(done));
        }
    }

    // The other host a redirect of this transfer pointed to, which the
    // transfer refused; empty when none. Read by the window once the
    // transfer has ended, to name the host to the user.
    void SetRefusedHost(const QString& origin)
    {
        std::lock_guard lock(m_hostMutex);
        m_refusedHost = origin;
    }
    [[nodiscard]] QString refusedHost() const
    {
        std::lock_guard lock(m_hostMutex);
        return m_refusedHost;
    }

private:
    TaskProgress* const m_window = nullptr;
    std::atomic<double> m_total{0};
    std::atomic<double> m_done{0};
    std::atomic<bool> m_cancelled{false};
    mutable std::mutex m_hostMutex;
    QString m_refusedHost;
};
