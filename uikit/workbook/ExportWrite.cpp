#include "ExportWrite.h"

#include "CppSQLite3Exception.h"
#include "WorkbookWriter.h"

#include <TaskProgress.h>

ExportEnd WriteExport(const QString& path, ExportRows& rows, TaskProgress& progress, QString* error)
{
    // Dropped unclosed, the writer removes its temporary file.
    WorkbookWriter book(path);
    progress.Step(ExportWords::kStep, rows.WriteHead(book));
    while (!progress.Cancelled() && rows.WriteNext(book))
        progress.Add();
    if (progress.Cancelled())
        return ExportEnd::Cancelled;
    return book.close(error) ? ExportEnd::Written : ExportEnd::Failed;
}

ExportEnd WriteExport(const QString& path, const ExportRowsMaker& make, TaskProgress& progress, QString* error)
{
    try {
        const std::unique_ptr<ExportRows> rows = make();
        return WriteExport(path, *rows, progress, error);
    } catch (const CppSQLite3Exception& e) {
        // A query that could not be read: its own words, the file not kept.
        if (error)
            *error = e.errorMessage();
        return ExportEnd::Failed;
    }
}
