#pragma once
#include <QString>
#include <functional>

class ImportSheet;
struct ImportContext;

// Reads the workbook and stores its data rows, in sheet order, as one unit
// of work on the main connection with the wait cursor; beforeRows (when
// set) runs first in the same unit. storeRow throws the
// wrapper's exception to give the unit up. false, with the message shown,
// when the workbook cannot be read (nothing written) or the unit was rolled
// back (nothing of it stored).
bool StoreRowsInOneUnit(ImportContext& ctx, const QString& path,
                        const std::function<void(const ImportSheet& sheet, int row)>& storeRow,
                        const std::function<void()>& beforeRows = {});
