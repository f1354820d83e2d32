/*
 * Turns the library's product query into ready cell texts, with filtering and number formatting
 * done before a grid is involved. Read opens a connection, runs the query and hands it to Append,
 * which walks it once and adds a block row for each product it keeps. A false result leaves the
 * rows written so far in the block, and a filled failure text tells a database error from a
 * cancel.
 */
#include "ProdStockRows.h"

#include "CProdStockDlg.h"
#include "ProductListOutput.h"

#include <CProductsBLL.h>
#include <CppSQLite3DB.h>
#include <NumberText.h>
#include <TaskProgress.h>
#include <TaskSteps.h>

namespace {
using Dlg = CProdStockDlg;
// Block column of a grid column: the block starts at grid column 1.
constexpr int At(int gridCol) { return gridCol - 1; }
}  // namespace

ProdStockRows::ProdStockRows() : cells(Dlg::kColCount) {}

bool ProdStockRows::Append(CppSQLite3Query& q, const ProdStockFilter& filter, TaskProgress* progress)
{
    // The columns' fields by position, looked up once for the whole list.
    std::vector<int> field(filter.fields.size(), -1);
    for (std::size_t c = 0; c < filter.fields.size(); ++c)
        if (!filter.fields[c].isEmpty())
            field[c] = q.fieldIndex(filter.fields[c]);
    // A column beyond the end of a short fields list gives -1, just like one with an empty field
    // name, so both end as empty cells.
    const auto of = [&field](int col) { return std::size_t(col) < field.size() ? field[std::size_t(col)] : -1; };
    const int texts[] = {Dlg::kColCode, Dlg::kColName, Dlg::kColSearchCode, Dlg::kColType,
                         Dlg::kColUnit, Dlg::kColId,   Dlg::kColRemark};
    const int prices[] = {Dlg::kColInPrice, Dlg::kColWholesale, Dlg::kColPrice};
    const int countDecimals = filter.countDecimals;
    const int priceDecimals = filter.priceDecimals;
    for (; !q.eof(); q.nextRow()) {
        if (progress && progress->Cancelled())
            return false;
        // Counted before the zero-stock test, so the counter and the progress advance for left-out
        // rows too.
        ++read;
        if (progress)
            progress->Add();
        // A missing stock field counts as 0.0, as a NULL does, so with showAll off such a row is
        // left out.
        const double stock = of(Dlg::kColStock) >= 0 ? q.getFloatField(of(Dlg::kColStock), 0.0) : 0.0;
        if (!filter.showAll && ProductListOutput::IsShownAsZero(stock, countDecimals))
            continue;
        const int r = cells.addRow();
        // A column without a field stays empty.
        const auto put = [&](int col, auto text) {
            if (of(col) >= 0)
                cells.at(r, At(col)) = text(of(col));
        };
        const auto asText = [&q](int field) { return q.getStringField(field); };
        const auto asPrice = [&](int field) { return FormatDecimal(q.getFloatField(field, 0.0), priceDecimals); };
        const auto asCount = [&](int field) { return FormatDecimal(q.getFloatField(field, 0.0), countDecimals); };
        // The stock was already read for the zero test, so the lambda ignores the field index and
        // formats that value; put still leaves the cell empty when there is no stock field.
        put(Dlg::kColStock, [&](int) { return FormatDecimal(stock, countDecimals); });
        for (const int c : texts)
            put(c, asText);
        for (const int c : prices)
            put(c, asPrice);
        put(Dlg::kColInitStock, asCount);
    }
    return true;
}

bool ProdStockRows::Read(const QString& dbPath, const ProdStockFilter& filter, TaskProgress& progress,
                         ProdStockRows& out)
{
    try {
        CppSQLite3DB db;
        db.open(dbPath);
        // The query is declared after the connection and so is destroyed before it, on a cancel or
        // an exception as well.
        CppSQLite3Query q = CProductsBLL().GetProductsByTypeID(db, filter.category, filter.key,
                                                               filter.showAll ? 0 : 1, out.count, 0);
        progress.Step(TaskSteps::kReadingData, out.count);
        // The list's count is only a size hint here, since Append may keep fewer rows.
        out.cells.reserve(int(out.count));
        return out.Append(q, filter, &progress);
    } catch (const CppSQLite3Exception& e) {
        out.failure = e.errorMessage();
        return false;
    }
}
