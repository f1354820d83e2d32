#pragma once
#include "ImportSummary.h"

#include <functional>

class ImportSheet;

// How the walk of an import ended.
enum class ImportEnd { Stored, Failed, Cancelled };

// What an importer does inside its unit of work. Each step throws the
// wrapper's exception to give the unit up.
struct ImportSteps {
    std::function<void()> before;                                // first (may be empty)
    std::function<void(const ImportSheet& sheet, int row)> row;  // each data row, in sheet order
    std::function<void()> after;                                 // after the last row (may be empty)
};

// Reads the workbook at path for an import of that kind (ImportKind), whose
// template's header a row may repeat; false, with the message shown and
// nothing written, when it cannot be read.
bool OpenImportSheet(ImportSheet& sheet, const QString& path, int kind, bool clothingMode = false);

// The one way every importer stores a workbook: all its data rows as one
// unit of work on the main connection, with the wait cursor, the progress
// (ctx.progress, when set) told after every row. Stored: committed.
// Failed: a step gave up; Cancelled: the progress asked to stop. Either is
// rolled back, leaving the books as they were, and says so (the failure
// with the importer's message, the cause in the log).
ImportEnd StoreRowsInOneUnit(ImportContext& ctx, const ImportSheet& sheet, const ImportSteps& steps,
                             const ImportSummary::Failure& failure = {});
