#pragma once
#include "CancelToken.h"

#include <QString>
#include <QThreadPool>
#include <atomic>
#include <functional>

// A worker thread that runs its jobs one after the other, in the order
// posted. Jobs never touch widgets; they hand results to the
// user-interface thread (QMetaObject::invokeMethod on an object living
// there). Stop cancels the running job through its token, drops the queued
// ones and joins within a bound.
class CSerialWorker {
public:
    using Job = std::function<void(const CancelToken&)>;

    // name goes into the log line of a job that failed unexpectedly.
    explicit CSerialWorker(QString name);
    // Stops with the default bound, then waits for a job that outran it.
    ~CSerialWorker();
    CSerialWorker(const CSerialWorker&) = delete;
    CSerialWorker& operator=(const CSerialWorker&) = delete;

    // false (nothing queued) once stopped.
    bool Post(Job job);
    // Cancels the running job and drops what waits, without waiting.
    void RequestStop();
    // RequestStop, then waits at most timeoutMs for the running job; true
    // when the worker is idle.
    bool Stop(int timeoutMs);
    // Waits until every posted job has run (tests); true when idle.
    bool WaitIdle(int timeoutMs);
    [[nodiscard]] bool IsStopped() const { return m_stopped.load(); }
    [[nodiscard]] const CancelToken& Token() const { return m_cancel; }

    static constexpr int kDefaultStopMs = 3000;

private:
    QString m_name;
    CancelToken m_cancel;
    std::atomic<bool> m_stopped{false};
    QThreadPool m_pool;
};
