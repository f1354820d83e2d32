#pragma once
#include <QString>
#include <QStringList>

// The program's INI files: sections and keys compared without regard to
// case, defaults for what is missing, integer reads as readInt says. Files
// are read as UTF-16LE or UTF-16BE (with BOM), UTF-8 or GBK, and written as
// UTF-16LE with a BOM, the program's own INI format, readable by their owner
// only (they hold account data); writing one key keeps every other section,
// key and comment as it was.
//
// Hostile or damaged files: a file over kMaxFileBytes is not read (defaults)
// and never written over; a file that does not decode cleanly (a UTF-8 file
// with a stray byte, a broken UTF-16 file) is read as well as it goes, and
// before the first write over it the file as it was is moved aside to
// "<name>.bad-<time>" and the log says so. Sections, keys and values with a
// line break are refused.
namespace IniFile {
inline constexpr qsizetype kMaxFileBytes = 4 * 1024 * 1024;

// Where the notices about damaged files go (the process log installs itself
// here); nullptr: nowhere.
void SetNotice(void (*sink)(const QString& text));

[[nodiscard]] QString readString(const QString& path, const QString& section, const QString& key,
                                 const QString& defaultValue = {});
// An optional sign, then decimal digits or a "0x" (hex), "0o" (octal) or
// "0b" (binary) number, up to the first other character; a value that starts
// with no digit reads as 0; a missing key or an empty value gives the default.
[[nodiscard]] int readInt(const QString& path, const QString& section, const QString& key, int defaultValue);
// Returns false when the file cannot be written or is refused (see above);
// nothing is stored then.
bool writeString(const QString& path, const QString& section, const QString& key, const QString& value);
bool removeKey(const QString& path, const QString& section, const QString& key);
bool removeSection(const QString& path, const QString& section);
[[nodiscard]] QStringList sectionNames(const QString& path);
[[nodiscard]] QStringList keyNames(const QString& path, const QString& section);
}  // namespace IniFile
