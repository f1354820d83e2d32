#pragma once
// The interface of the mouse-hook library, for the library itself and for
// the program that loads it by name at run time.
//
// While a hook is started, every press of the left or the right mouse
// button anywhere on the X display is told to the registered window as a
// client message: type atom kMessageAtom, format 32, data.l[0] the message
// number kMessageId (1234), data.l[1] and data.l[2] (wParam, lParam) 0.
// Other buttons (middle, wheel), releases and moves are not told.

#define HOOKWELL_API __attribute__((visibility("default")))

namespace Hookwell {

// An X window id (the XID of the window that receives the message).
using Window = unsigned long;

inline constexpr int kMessageId = 1234;
inline constexpr const char* kMessageAtom = "_HOOKWELL_MESSAGE";

// The exported functions, as the loader resolves them.
inline constexpr const char* kLibraryName = "hookwell";
inline constexpr const char* kStartSymbol = "StartMouseHook";
inline constexpr const char* kReleaseSymbol = "ReleaseMouseHook";
using StartFn = int (*)(Window);
using ReleaseFn = int (*)();

}  // namespace Hookwell

extern "C" {
// Starts the hook for the window (0 is allowed: nothing is told then):
// non-zero when the hook is running, 0 when it cannot start (no X display,
// no XRecord extension).
HOOKWELL_API int StartMouseHook(Hookwell::Window window);
// Stops the hook: non-zero when a hook was stopped, 0 when none ran.
HOOKWELL_API int ReleaseMouseHook();
}
