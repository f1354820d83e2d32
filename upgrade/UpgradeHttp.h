#pragma once
#include <QString>

#include <atomic>
#include <functional>

// The updater's two exchanges with the download server, on the shared
// HTTP layer: the version description and the archive. Only https is
// spoken and the server's certificate is checked (against caFile when set,
// the system's authorities otherwise).
namespace UpgradeHttp {

inline constexpr qsizetype kBlockBytes = 16384;
// Size bounds; a longer answer fails, it is never taken shortened.
inline constexpr qint64 kDescriptionLimit = 262144;
inline constexpr qint64 kArchiveLimit = 512LL * 1024 * 1024;

[[nodiscard]] bool IsSecure(const QString& url);

// The UTF-8 body of a 200 answer of at most kDescriptionLimit bytes; empty
// for anything else.
[[nodiscard]] QString FetchText(const QString& url, const QString& caFile);

// Fetches url into path block by block, telling progress the whole
// percentage when the answer announced its length. Succeeds only for a 200
// answer whose body is as long as announced, at most maxBytes, and whose
// SHA-256 is sha256Hex; on failure error says why. path is made new when
// the first block arrives (what stood there unlinked, a link never
// followed) and removed again on failure; a download failing before that
// touches nothing. Cancelled when stop turns true.
bool Download(const QString& url, const QString& path, const QString& caFile, const QString& sha256Hex,
              const std::function<void(int percent)>& progress, const std::atomic_bool* stop, QString& error,
              qint64 maxBytes = kArchiveLimit);

}  // namespace UpgradeHttp
