#pragma once
#include <QString>

struct ImportContext;

// The product importers of the ordinary and the clothing mode. They are
// built for workbooks of many thousands of rows: the rows are stored in
// batches, each its own unit of work (500 rows, 5,000 in clothing mode), and
// a failure undoes the current batch only. The summary counts the rows of
// committed batches. Each returns 1 when a stored row was added or updated,
// else 0.
namespace ProductImport {
int ImportProducts(ImportContext& ctx, const QString& path);
int ImportClthProducts(ImportContext& ctx, const QString& path);

inline constexpr int kBatchRows = 500;
inline constexpr int kClothingBatchRows = 5000;
// Above this many used rows the connection gets a larger page cache.
inline constexpr int kLargeImportRows = 10000;
}  // namespace ProductImport
