#pragma once
#include <QString>

#include <atomic>
#include <mutex>

// What a long job on a worker tells the window that watches it, and how that
// window asks it to stop. The job writes from its thread, the window reads
// from its own: every member is safe to call from either.
//
// A job names its step in words and, where it knows how much work the step
// holds, its total; it then reports what it has done. It looks at
// Cancelled() between units of work that leave the books whole (a product
// costed, a row written to a file not yet kept) and, once it starts what
// must not be stopped halfway (writing data.db), calls Uncancellable with
// the reason the window shows beside its disabled 取消.
class TaskProgress {
public:
    struct Seen {
        QString step;
        qint64 done = 0;
        qint64 total = 0;  // 0: no total known, the bar runs without a figure
        bool cancellable = true;
        QString notCancellableWhy;
        bool cancelled = false;
        int percent = 0;  // of the step, 0..100
    };

    // A new step; its bar starts at 0 of total.
    void Step(const QString& words, qint64 total = 0);
    void SetTotal(qint64 total);
    // done of the step's total are done (a figure beyond the total counts
    // as the total).
    void SetDone(qint64 done);
    void Add(qint64 units = 1);

    // From here on the job cannot be stopped; a request already made is
    // forgotten only if the job calls this before it looked at Cancelled().
    void Uncancellable(const QString& why);
    // The window's 取消: false when the job can no longer be stopped.
    bool Cancel();
    [[nodiscard]] bool Cancelled() const { return m_cancelled.load(std::memory_order_relaxed); }
    [[nodiscard]] bool Cancellable() const;

    [[nodiscard]] Seen Look() const;

    // Tests: the progress cancels itself once done reaches units of a step,
    // as a click on 取消 at that moment would.
    void CancelAt(qint64 units) { m_cancelAt = units; }
    // Tests: the same, only in the step of those words (a click on 取消
    // while the job shows that step).
    void CancelAt(const QString& step, qint64 units);

private:
    mutable std::mutex m_mutex;
    QString m_step;
    QString m_why;
    bool m_cancellable = true;
    std::atomic<qint64> m_done{0};
    std::atomic<qint64> m_total{0};
    std::atomic<bool> m_cancelled{false};
    std::atomic<qint64> m_cancelAt{-1};
    QString m_cancelStep;  // empty: any step

    void CheckCancelAt();
};
