#pragma once
#include <QString>

#include <functional>

// A gzip-compressed tar archive of an update, unpacked with the strictest
// reading: only regular files and folders, every path relative and inside
// the target (no absolute path, no "..", no empty part), nothing else. Any
// other entry (a link, a device, a special header) refuses the whole
// archive. The archive is read through once before anything is written, so
// a refused one (an unsafe entry, members too large together or for the
// free space) leaves nothing behind; a failure while unpacking removes what
// was unpacked so far.
namespace TgzArchive {

inline constexpr qint64 kMaxEntryBytes = 1024LL * 1024 * 1024;
inline constexpr qint64 kMaxTotalBytes = 2 * kMaxEntryBytes;
// Left free on the program folder's file system after unpacking, for the
// shop's database to grow.
inline constexpr qint64 kReserveBytes = 64LL * 1024 * 1024;

struct Limits {
    qint64 maxEntryBytes = kMaxEntryBytes;
    qint64 maxTotalBytes = kMaxTotalBytes;
    qint64 reserveBytes = kReserveBytes;
    // The bytes free for this user on the file system holding the folder (or
    // its nearest existing parent); negative when unknown.
    std::function<qint64(const QString& folder)> freeBytes;
};

// What the file system holding folder (or its nearest existing parent) has
// free for this user; -1 when it cannot be told.
[[nodiscard]] qint64 FreeBytes(const QString& folder);

// The path as it may be written below a target folder ("./" and a trailing
// "/" taken off); empty when it is no such path.
[[nodiscard]] QString SafeRelativePath(const QString& name);

// Unpacks archive into the folder target (ending in "/"), made anew: what
// stood there goes first, a link unlinked rather than followed. false with
// the reason in error; target is removed then. Without a free-
// space probe in limits, FreeBytes is asked.
bool Extract(const QString& archive, const QString& target, QString& error, const Limits& limits = {});

}  // namespace TgzArchive
