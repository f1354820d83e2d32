#pragma once
#include <QString>
#include <QStringList>

// File tests of the pages and backups. A pattern may hold "*" and "?" in
// its last part ("*.*" matches every name); names compare case-sensitively,
// as the file system does.

// At least one file or folder matches.
[[nodiscard]] bool IsFileExist(const QString& pattern);
// Appends the path of every match, files and folders, sorted by name.
void GetFileList(const QString& pattern, QStringList& out);
// 1 when the path names an existing folder, else 0 (also for a file).
[[nodiscard]] int FolderExists(const QString& path);
