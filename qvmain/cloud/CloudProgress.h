#pragma once
#include <QString>

#include <atomic>
#include <mutex>

// The state of one transfer: the worker writes, the window thread reads
// every 100 ms, and either may ask for a cancel.
class CloudProgress {
public:
    void Query(double& total, double& done) const
    {
        total = m_total.load();
        done = m_done.load();
    }
    [[nodiscard]] double total() const { return m_total.load(); }
    [[nodiscard]] double done() const { return m_done.load(); }

    void Cancel() { m_cancelled.store(true); }
    [[nodiscard]] bool cancelled() const { return m_cancelled.load(); }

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
    std::atomic<double> m_total{0};
    std::atomic<double> m_done{0};
    std::atomic<bool> m_cancelled{false};
    mutable std::mutex m_hostMutex;
    QString m_refusedHost;
};
