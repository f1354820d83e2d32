#pragma once
#include <QString>

struct ImportContext;

// The product importers of the ordinary and the clothing mode. They are
// built for workbooks of many thousands of rows: every row of the workbook
// is stored in one unit of work through ProductImportWriter (statements
// prepared once, look-ups by index), the clothing stock recomputed in the
// same unit; a failure or a cancel stores nothing and says so. Each returns
// 1 when a stored row was added or updated, else 0.
namespace ProductImport {
int ImportProducts(ImportContext& ctx, const QString& path);
int ImportClthProducts(ImportContext& ctx, const QString& path);

// Above this many data rows the connection gets a larger page cache.
inline constexpr int kLargeImportRows = 10000;
}  // namespace ProductImport
