#pragma once
#include <QString>

#include <atomic>
#include <functional>

// The package of a downloadable application (FuncStyle 2): its file name
// from the download address and the download itself. The file lands in the
// program folder under that name only when the whole body came, and it is
// never made executable: the program keeps packages, it does not start
// them.
namespace AppPackage {

// The last path segment of the address, percent-decoded; empty when it is
// no plain file name (empty, "." or "..", or holding "/", "\", ".." or a
// control character).
[[nodiscard]] QString FileName(const QString& url);
// Where the package of the address goes: folder (ending in "/") + name;
// empty when the name is refused.
[[nodiscard]] QString Target(const QString& folder, const QString& url);

// The largest package taken; a longer answer fails.
inline constexpr qint64 kMaxBytes = 512LL * 1024 * 1024;

// Fetches the address (https only, certificates checked against caFile or
// the system's) into target. The body goes to a temporary file beside it
// and replaces target only when the answer was 200 and complete (as long
// as announced, at most maxBytes). progress gets 0..100 on the calling
// thread whenever the percentage grows; cancel stops the transfer. true
// only for a finished package; nothing is left behind otherwise.
bool Fetch(const QString& url, const QString& target, const QString& caFile, const std::atomic<bool>& cancel,
           const std::function<void(int)>& progress, qint64 maxBytes = kMaxBytes);

}  // namespace AppPackage
