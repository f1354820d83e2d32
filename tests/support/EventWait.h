#pragma once

// The cap of a test's wait for an event (a timer, another thread, a local
// peer): only against a hang. Such a wait ends on the event; a busy machine
// may stretch it to seconds, never to this.
inline constexpr int kEventWaitMs = 60000;
