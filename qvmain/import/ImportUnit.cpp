#include "ImportUnit.h"

#include "ImportSheet.h"
#include "ImportSummary.h"

#include <CQVMainServices.h>
#include <CppSQLite3Exception.h>
#include <ExportUi.h>
#include <ScopedTransaction.h>

bool StoreRowsInOneUnit(ImportContext& ctx, const QString& path,
                        const std::function<void(const ImportSheet& sheet, int row)>& storeRow,
                        const std::function<void()>& beforeRows)
{
    ImportSheet sheet;
    if (!sheet.Open(path)) {
        ImportSummary::ShowUnreadable();
        return false;
    }
    CppSQLite3DB& db = ctx.main.m_db;
    try {
        ExportBusy busy(ctx.exportUi);
        ScopedTransaction unit(db);
        if (beforeRows)
            beforeRows();
        for (int row = sheet.FirstDataRow(); row <= sheet.LastDataRow(); ++row) {
            storeRow(sheet, row);
            // The engine may end a transaction by itself after an I/O
            // failure that a business method swallowed; rows written after
            // that would be stored one by one outside the unit.
            if (!db.inTransaction())
                throw CppSQLite3Exception(CppSQLite3Exception::kTransactionLost, QStringLiteral("import unit ended"));
        }
        unit.commit();
    } catch (const CppSQLite3Exception&) {
        ImportSummary::ShowStoreFailed();
        return false;
    }
    return true;
}
