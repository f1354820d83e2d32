#pragma once
#include <QString>

// A gzip-compressed tar archive of an update, unpacked with the strictest
// reading: only regular files and folders, every path relative and inside
// the target (no absolute path, no "..", no empty part), nothing else. Any
// other entry (a link, a device, a special header) refuses the whole
// archive; what was unpacked so far is then removed again.
namespace TgzArchive {

inline constexpr qint64 kMaxEntryBytes = 1024LL * 1024 * 1024;

// The path as it may be written below a target folder ("./" and a trailing
// "/" taken off); empty when it is no such path.
[[nodiscard]] QString SafeRelativePath(const QString& name);

// Unpacks archive into the empty or missing folder target (ending in "/").
// false with the reason in error; target is removed then.
bool Extract(const QString& archive, const QString& target, QString& error);

}  // namespace TgzArchive
