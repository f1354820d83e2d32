#pragma once
#include <QString>

#include <memory>

struct sqlite3;

// Where every connection to a database file is opened: the wrapper's
// (CppSQLite3DB) and the bare handles of the copy, restore and check paths,
// which need the engine's online backup or statements of their own. A
// connection waits for another's lock for kBusyTimeoutMs; a caller that
// waits otherwise names its value and its reason where it opens.
namespace SqliteHandle {

// How long a connection waits for another connection's lock before its
// statement fails busy.
inline constexpr int kBusyTimeoutMs = 5000;

// How the wait looks at the lock again: in the engine's own pauses (growing
// to 100 ms), or every millisecond, for a file whose writer commits again
// and again and leaves it free only for moments.
enum class Poll { Engine, EveryMillisecond };

struct Close {
    void operator()(sqlite3* db) const noexcept;
};
using Db = std::unique_ptr<sqlite3, Close>;

// Opens path with the engine's flags (SQLITE_OPEN_*) and vfs (null: the
// default one) and sets its wait. Returns the engine's result; db receives
// the handle even when the open failed, for the engine's words (null when
// none could be made).
[[nodiscard]] int Open(const QString& path, int flags, Db& db, int busyMs = kBusyTimeoutMs,
                       Poll poll = Poll::Engine, const char* vfs = nullptr);

// Sets how long an open connection waits (0: not at all).
void SetBusyWait(sqlite3* db, int busyMs, Poll poll = Poll::Engine);

}  // namespace SqliteHandle
