#pragma once
#include <QString>

// The messages a workbook read fails with, one wording for both formats.
namespace WorkbookErrors {
// The file is no workbook we can take apart.
[[nodiscard]] QString badFile(const QString& path);
// The .xls helper could not read it (a damaged file, or over its limits).
[[nodiscard]] QString unreadable();
[[nodiscard]] QString password(const QString& path);
[[nodiscard]] QString tooManyCells(const QString& path);
}  // namespace WorkbookErrors
