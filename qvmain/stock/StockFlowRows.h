#pragma once
#include <GridTextBlock.h>

#include <QString>

#include <vector>

class CppSQLite3Query;
class TaskProgress;

// The stock-flow list's filters, as the page resolved them for a fill.
struct StockFlowFilter {
    int kind = 0;
    QString company;
    QString product;
    QString start;
    QString end;
    // The rows carry the bill ids (the sales right, or the export's copy).
    bool withIds = true;
};

// The lines of the stock-flow list as its grid shows them, without the
// grid: the texts of columns 1..kColLast of CStockFlowListDlg (block column
// c - 1 for grid column c) and the rows that begin a bill, which carry its
// head fields and the row buttons. Read on a worker from the library's list,
// handed to the grid on the window thread.
class StockFlowRows {
public:
    StockFlowRows();

    GridTextBlock cells;
    std::vector<int> heads;  // block rows of a bill's first line
    long count = 0;          // the list's own count
    QString failure;         // the database's message when the read failed

    // Appends the rows of the library's list; false (rows kept so far) once
    // progress, when given, is cancelled.
    bool Append(CppSQLite3Query& q, bool withIds, TaskProgress* progress);

    // The fill's job: the list of the filter read on a connection of its own
    // to the file, with the step "正在读取数据……" of the list's count.
    // False when cancelled or failed (failure says why).
    [[nodiscard]] static bool Read(const QString& dbPath, const StockFlowFilter& filter, TaskProgress& progress,
                                   StockFlowRows& out);
};
