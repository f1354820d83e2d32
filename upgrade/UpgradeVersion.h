#pragma once
#include <QString>

namespace UpgradeVersion {
// true when installed is not older than newest. A text shorter than 7
// characters is no version to trust: an update is offered.
[[nodiscard]] bool IsUpToDate(const QString& newest, const QString& installed);
}  // namespace UpgradeVersion
