#pragma once
#include <QString>
#include <QStringList>

// INI files with the semantics of the Windows private-profile functions:
// sections and keys compared without regard to case, defaults for what is
// missing, and integer reads as GetPrivateProfileInt does them. Files are
// read as UTF-16LE (with BOM), UTF-8 or GBK, and written as UTF-16LE with a
// BOM, as the original files are; writing one key keeps every other section,
// key and comment as it was.
namespace IniFile {
[[nodiscard]] QString readString(const QString& path, const QString& section, const QString& key,
                                 const QString& defaultValue = {});
// An optional sign, then decimal digits or a "0x" (hex), "0o" (octal) or
// "0b" (binary) number, up to the first other character; a value that starts
// with no digit reads as 0; a missing key or an empty value gives the default.
[[nodiscard]] int readInt(const QString& path, const QString& section, const QString& key, int defaultValue);
// Returns false when the file cannot be written.
bool writeString(const QString& path, const QString& section, const QString& key, const QString& value);
bool removeKey(const QString& path, const QString& section, const QString& key);
bool removeSection(const QString& path, const QString& section);
[[nodiscard]] QStringList sectionNames(const QString& path);
[[nodiscard]] QStringList keyNames(const QString& path, const QString& section);
}  // namespace IniFile
