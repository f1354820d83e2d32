#pragma once
#include <QString>

struct ImportContext;

// The importers of customer wholesale prices and of bill lines.
namespace PriceAndBillImport {
// Prices of existing customers for existing products, in units of work of
// at most kPriceBatchRows rows; the summary follows the last commit, and a
// failure undoes the current batch, shows the failure and gives 0. 1 when a
// price was added or updated.
int ImportWholesalePrices(ImportContext& ctx, const QString& path);
inline constexpr int kPriceBatchRows = 5000;

// Replaces the staging table of the bill pages by the workbook's lines, in
// sheet order, as one unit of work: a failure leaves the table empty. No
// summary (the bill page reports what it loads); 1 when a line was staged.
int ImportBillRows(ImportContext& ctx, const QString& path);
}  // namespace PriceAndBillImport
