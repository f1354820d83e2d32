#pragma once
#include <QtGlobal>

#include <functional>
#include <memory>

class WorkbookWriter;

// The rows of one export, written to the sheet as they are read (a query
// walked on the export's worker, or the rows a grid already holds), so no
// copy of the list is made first. Made and used on the thread that writes
// the file.
class ExportRows {
public:
    virtual ~ExportRows() = default;

    // The column widths and what comes before the rows; the count of rows
    // to come, for the progress (0 when not known).
    virtual qint64 WriteHead(WorkbookWriter& book) = 0;
    // Writes the next row; false when none is left.
    virtual bool WriteNext(WorkbookWriter& book) = 0;
};

// Makes an export's rows on the worker that writes them: a query is run
// there, on a connection of the worker's own.
using ExportRowsMaker = std::function<std::unique_ptr<ExportRows>()>;
