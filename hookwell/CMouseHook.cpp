#include "CMouseHook.h"

#include "RecordWatch.h"

#include <atomic>
#include <memory>

namespace {

// The library-wide values, one copy for the process: the running watch
// (null when no hook is installed) and the window told about the presses
// (read by the watch's thread at every press).
std::unique_ptr<RecordWatch> g_watch;
std::atomic<Hookwell::Window> g_target{0};

}  // namespace

CMouseHook::CMouseHook() = default;

CMouseHook::~CMouseHook()
{
    if (g_watch)
        StopHook();
    g_watch.reset();
}

CMouseHook& CMouseHook::operator=(const CMouseHook&) = default;

int CMouseHook::StartHook(Hookwell::Window window)
{
    // A second start would leave the first watch running unseen: one
    // watch at most.
    g_watch.reset();
    g_target.store(window);
    g_watch = RecordWatch::Start(g_target);
    return g_watch ? 1 : 0;
}

int CMouseHook::StopHook()
{
    if (!g_watch)
        return 0;
    g_watch.reset();
    g_target.store(0);
    return 1;
}

namespace {

// The instance the C exports act on. Defined after the values above, in
// the same file, so it is destroyed before them: unloading the library
// stops a hook that still runs.
CMouseHook g_instance;

}  // namespace

extern "C" {

int StartMouseHook(Hookwell::Window window) { return g_instance.StartHook(window); }

int ReleaseMouseHook() { return g_instance.StopHook(); }
}
