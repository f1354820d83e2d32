#pragma once
#include <QString>

// File versions as "%d.%d.%d.%d". Our executables and libraries carry a
// version record compiled in from the project version (see
// FileVersionRecord.cpp); a file without one has no version.
namespace FileVersion {
// The version of the running program.
[[nodiscard]] QString current();
// The version record of another file; empty when it has none.
[[nodiscard]] QString ofFile(const QString& path);
}  // namespace FileVersion
