#pragma once
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

class TaskProgress;

// A check of a restore on a thread of its own while the rows move into the
// new shop (the quick check of the private copy, the sync and check of the
// copy kept of data.db): each reads files the move does not write, and the
// move's time covers theirs. The restore waits for the verdict before it
// takes the moved rows. A cancel of the progress, or Stop, ends the check
// at its next look; the thread is joined when the object goes.
class CheckAside {
public:
    // The check: true when it passed, detail its words when not; it asks
    // stop() now and then.
    using Job = std::function<bool(QString& detail, const std::function<bool()>& stop)>;

    // An empty job runs nothing and passes.
    CheckAside(Job job, const TaskProgress& progress);
    ~CheckAside();
    CheckAside(const CheckAside&) = delete;
    CheckAside& operator=(const CheckAside&) = delete;

    // Waits for the check: true when it passed (or had nothing to run);
    // detail receives its words when not.
    [[nodiscard]] bool Passed(QString& detail);
    // No verdict is wanted any more.
    void Stop();

private:
    std::atomic<bool> m_stop{false};
    bool m_passed = true;
    QString m_detail;
    std::thread m_thread;
};
