#pragma once
#include "Hookwell.h"

// A handle over the library's one hook: it keeps no data of its own, every
// operation acts on the library-wide hook and target window, so copies are
// interchangeable. The library keeps one static instance, whose destruction
// at unload stops a hook that still runs.
class HOOKWELL_API CMouseHook {
public:
    CMouseHook();
    ~CMouseHook();
    CMouseHook(const CMouseHook&) = default;
    // A plain copy (there is nothing to copy).
    CMouseHook& operator=(const CMouseHook& other);

    // Starts watching the button presses for the window; 1 on success, 0
    // when no watch could start. The window is remembered in either case.
    // A hook that already runs is stopped first, so one watch runs at most.
    int StartHook(Hookwell::Window window);
    // 0 when no hook runs (nothing changes); otherwise stops it, forgets
    // the window and returns 1.
    int StopHook();
};
