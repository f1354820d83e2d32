/*
 * Fills the stock-flow list's text block away from the grid. Read opens a connection of its own,
 * runs the library's list query and passes the cursor to Append, which turns each record into one
 * block row and tells the progress.
 */
#include "StockFlowRows.h"

#include "CStockFlowListDlg.h"
#include "StockFlowLine.h"

#include <CStocksBLL.h>
#include <CppSQLite3DB.h>
#include <TaskProgress.h>
#include <TaskSteps.h>

StockFlowRows::StockFlowRows() : cells(CStockFlowListDlg::kColLast) {}

bool StockFlowRows::Append(CppSQLite3Query& q, bool withIds, TaskProgress* progress)
{
    StockFlowLine line(q, withIds);
    for (; !q.eof(); q.nextRow()) {
        if (progress && progress->Cancelled())
            return false;
        // The row is added before the record is read into it, so every record takes a block row,
        // while only those for which the line's Read returns true are noted in heads.
        const int r = cells.addRow();
        if (line.Read(q, &cells.at(r, 0)))
            heads.push_back(r);
        if (progress)
            progress->Add();
    }
    return true;
}

bool StockFlowRows::Read(const QString& dbPath, const StockFlowFilter& filter, TaskProgress& progress,
                         StockFlowRows& out)
{
    try {
        CppSQLite3DB db;
        db.open(dbPath);
        CppSQLite3Query q = CStocksBLL().GetStockList(db, filter.kind, filter.company, filter.product, filter.start,
                                                      filter.end, out.count);
        progress.Step(TaskSteps::kReadingData, out.count);
        out.cells.reserve(int(out.count));
        return out.Append(q, filter.withIds, &progress);
    } catch (const CppSQLite3Exception& e) {
        out.failure = e.errorMessage();
        return false;
    }
}
