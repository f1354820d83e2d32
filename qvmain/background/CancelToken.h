#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>

// The stop request of a worker: its transfers, pauses and waits for the busy
// flag end soon after Cancel, so that shut-down joins it within a bound.
class CancelToken {
public:
    CancelToken() = default;
    CancelToken(const CancelToken&) = delete;
    CancelToken& operator=(const CancelToken&) = delete;

    void Cancel();
    [[nodiscard]] bool IsCancelled() const { return m_cancelled.load(); }
    // Sleeps for ms or until Cancel; false when cancelled.
    bool Wait(int ms) const;

private:
    std::atomic<bool> m_cancelled{false};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_wake;
};
