#pragma once
#include "NdfDocument.h"

#include <QByteArray>
#include <QString>

// Writes a template in the one canonical form: known attributes in a fixed
// order, then the unknown ones as read; known children, then the unknown
// ones. A file written here loads and saves again byte for byte.
namespace NdfSaver {

[[nodiscard]] QByteArray ToBytes(const NdfDocument& doc);
// Through a temporary file and a rename: a failed save leaves the old file.
[[nodiscard]] bool ToFile(const NdfDocument& doc, const QString& path, QString* error);

}  // namespace NdfSaver
