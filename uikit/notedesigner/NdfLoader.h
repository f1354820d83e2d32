#pragma once
#include "NdfDocument.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Reads a template strictly: anything damaged, foreign, too big or of a
// newer major version gives no document and a reason for the log.
namespace NdfLoader {

[[nodiscard]] std::optional<NdfDocument> FromBytes(const QByteArray& bytes, QString* error);
[[nodiscard]] std::optional<NdfDocument> FromFile(const QString& path, QString* error);

}  // namespace NdfLoader
