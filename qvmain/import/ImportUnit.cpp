/*
 * Runs an importer's steps over a workbook's data rows inside one transaction. The busy state, the
 * progress display and the transaction are scoped objects, so leaving the try block by any path
 * ends them in reverse order, the transaction first. The closing message waits until they are
 * gone, so no dialog opens while the transaction is held.
 */
#include "ImportUnit.h"

#include "ImportKinds.h"
#include "ImportProgress.h"
#include "ImportSheet.h"

#include <CQVMainServices.h>
#include <CSuperLog.h>
#include <CppSQLite3Exception.h>
#include <ExportUi.h>
#include <ScopedTransaction.h>

namespace {

// Begin and End of the progress around the walk, End also on a failure.
class ProgressScope {
public:
    ProgressScope(ImportProgress* progress, int rows) : m_progress(progress)
    {
        if (m_progress)
            m_progress->Begin(rows);
    }
    ~ProgressScope()
    {
        if (m_progress)
            m_progress->End();
    }
    // A copy would call End a second time.
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    [[nodiscard]] bool Advance(int walked) const { return !m_progress || m_progress->Advance(walked); }

private:
    ImportProgress* m_progress;
};

}  // namespace

bool OpenImportSheet(ImportSheet& sheet, const QString& path, int kind, bool clothingMode)
{
    sheet.SetHeader(ImportKind::HeaderTitles(kind, clothingMode));
    if (sheet.Open(path))
        return true;
    ImportSummary::ShowUnreadable();
    return false;
}

ImportEnd StoreRowsInOneUnit(ImportContext& ctx, const ImportSheet& sheet, const ImportSteps& steps,
                             const ImportSummary::Failure& failure)
{
    CppSQLite3DB& db = ctx.main.m_db;
    bool cancelled = false;
    try {
        ExportBusy busy(ctx.exportUi);
        const QList<int>& rows = sheet.DataRows();
        ProgressScope progress(ctx.progress, int(rows.size()));
        ScopedTransaction unit(db);
        if (steps.before)
            steps.before();
        int walked = 0;
        for (const int row : rows) {
            steps.row(sheet, row);
            // The engine may end a transaction by itself after an I/O
            // failure that a business method swallowed; rows written after
            // that would be stored one by one outside the unit.
            if (!db.inTransaction())
                throw CppSQLite3Exception(CppSQLite3Exception::kTransactionLost, QStringLiteral("import unit ended"));
            // The count is raised first, so with three rows Advance hears 1, 2 and 3. A cancel on
            // the last row still gives up the whole unit.
            if (!progress.Advance(++walked)) {
                cancelled = true;
                break;
            }
        }
        // A cancelled walk skips the after step and the commit; unit then leaves its scope
        // uncommitted, which rolls the rows back.
        if (!cancelled) {
            if (steps.after)
                steps.after();
            unit.commit();
        }
    } catch (const CppSQLite3Exception& e) {
        // By now the stack has unwound, so the rollback comes before the log entry and the
        // message.
        CSuperLog::WriteLog(e.errorMessage(), LOG_LEVEL_INFO, true);
        ImportSummary::ShowNothingStored(failure);
        return ImportEnd::Failed;
    }
    if (cancelled) {
        ImportSummary::ShowCancelled();
        return ImportEnd::Cancelled;
    }
    return ImportEnd::Stored;
}
