#pragma once
#include <QString>

struct ImportContext;

// The importers of customer wholesale prices and of bill lines.
namespace PriceAndBillImport {
// Prices of existing customers for existing products, as one unit of work;
// the summary follows the commit. A failure or a cancel stores nothing and
// gives 0. 1 when a price was added or updated.
int ImportWholesalePrices(ImportContext& ctx, const QString& path);

// Replaces the staging table of the bill pages by the workbook's lines, in
// sheet order, as one unit of work: a failure, a cancel or an unreadable
// workbook leaves the table empty. No summary (the bill page reports what it
// loads); 1 when a line was staged.
int ImportBillRows(ImportContext& ctx, const QString& path);
}  // namespace PriceAndBillImport
