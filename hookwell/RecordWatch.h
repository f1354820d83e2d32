#pragma once
#include "Hookwell.h"

#include <atomic>
#include <memory>

// One running watch of the X display's button presses: the "hook handle"
// of the library. XRecord delivers the presses on a connection of its own,
// read by a thread of the watch; the notice goes out on a third connection
// that only that thread uses, so no X connection is shared between threads.
class RecordWatch {
public:
    // The watch running for the target (read at every press, so a change
    // of the target takes effect at once); null when no X display answers,
    // it has no XRecord extension or recording cannot start.
    [[nodiscard]] static std::unique_ptr<RecordWatch> Start(const std::atomic<Hookwell::Window>& target);
    // Stops the recording and joins the thread.
    ~RecordWatch();
    RecordWatch(const RecordWatch&) = delete;
    RecordWatch& operator=(const RecordWatch&) = delete;

    struct Impl;

private:
    explicit RecordWatch(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};
