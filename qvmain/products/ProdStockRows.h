#pragma once
#include <GridTextBlock.h>

#include <QString>

#include <vector>

class CppSQLite3Query;
class TaskProgress;

// What the products and stock page lists, as the page resolved it for a
// fill: the category, the SQL-safe keyword, the zero-stock choice, the
// shop's decimals and, by grid column, the field of the products list the
// column shows (empty for none).
struct ProdStockFilter {
    QString category;
    QString key;
    bool showAll = true;
    int countDecimals = 2;
    int priceDecimals = 2;
    std::vector<QString> fields;
};

// The products of the page's grid without the grid: the texts of columns
// 1..kColCount of CProdStockDlg (block column c - 1 for grid column c), the
// stock and prices in the shop's decimals, the products whose stock shows
// as zero left out when the page hides them. Read on a worker from the
// library's list, handed to the grid on the window thread.
class ProdStockRows {
public:
    ProdStockRows();

    GridTextBlock cells;
    int read = 0;     // rows the list gave, the left-out ones too
    long count = 0;   // the list's own count
    QString failure;  // the database's message when the read failed

    // Appends the rows of the library's list; false (rows kept so far) once
    // progress, when given, is cancelled.
    bool Append(CppSQLite3Query& q, const ProdStockFilter& filter, TaskProgress* progress);

    // The fill's job: the list read on a connection of its own to the file,
    // with the step "正在读取数据……" of the list's count. False when
    // cancelled or failed (failure says why).
    [[nodiscard]] static bool Read(const QString& dbPath, const ProdStockFilter& filter, TaskProgress& progress,
                                   ProdStockRows& out);
};
