#pragma once
#include <functional>
#include <memory>

class CBusyGuard;
class CQVMainServices;
class CancelToken;
class QThread;

// The worker thread of a store reading: the main window's busy flag is held
// from the start until Finish (so the timer jobs leave the connection to
// the user-interface thread's stores), the cancel token is handed to the
// work, and destroying the worker cancels and joins it.
class StoreWorker {
public:
    explicit StoreWorker(CQVMainServices& main);
    ~StoreWorker();
    StoreWorker(const StoreWorker&) = delete;
    StoreWorker& operator=(const StoreWorker&) = delete;

    // Runs work on a new thread; false when one runs already.
    bool Start(std::function<void(const CancelToken& cancel)> work);
    void Cancel();
    // Waits for the thread and releases the busy flag.
    void Finish();
    [[nodiscard]] bool IsRunning() const { return m_thread != nullptr; }

private:
    CQVMainServices& m_main;
    std::unique_ptr<CancelToken> m_cancel;
    std::unique_ptr<CBusyGuard> m_busy;
    QThread* m_thread = nullptr;
};

// A pause of a reader: the test's hook when one is set (and false once the
// reading is cancelled), else a wait on the token; false when cancelled.
bool StorePause(const std::function<bool(int)>& hook, const CancelToken* cancel, int ms);
