#pragma once
#include <GridTextBlock.h>

#include <QString>
#include <QStringList>

#include <optional>

class CQVMainServices;
class CppSQLite3Query;
class TaskProgress;

// The stock report's filters as its query takes them.
struct StockReportFilter {
    QString keyword, start, end, category;
};

// How the stock report writes its figures: read on the window thread, so a
// worker writes them without touching the main services.
struct StockReportFormat {
    int countDecimals = 0;
    int moneyDecimals = 2;
    bool amounts = false;  // the right to see amounts

    [[nodiscard]] static StockReportFormat Of(const CQVMainServices& main);
    [[nodiscard]] QString Count(double value) const;
    // Rounded to the money decimals, or stars without the right.
    [[nodiscard]] QString Amount(double value) const;
    [[nodiscard]] double Rounded(double value) const;
};

// The report's lines as the grid shows them, by grid column (0 the row
// number), with the sums the totals row shows: one piece for the page's
// fill and the export's worker.
class StockReportRows {
public:
    explicit StockReportRows(const StockReportFormat& format) : m_format(format) {}

    // The query's current product as line n, its figures added to the sums.
    void Line(CppSQLite3Query& q, int n, QStringList& texts);
    // The totals row.
    void Totals(QStringList& texts) const;

private:
    // The query's columns, looked up by name at the first line (every line
    // of one object comes from one query).
    struct Columns {
        int code, name, unit;
        int counts[3], amounts[3];
    };
    [[nodiscard]] const Columns& ColumnsOf(const CppSQLite3Query& q);

    StockReportFormat m_format;
    std::optional<Columns> m_columns;
    double m_count[4] = {0, 0, 0, 0};
    double m_amount[4] = {0, 0, 0, 0};
};

// The report's list read away from the grid: the texts of grid columns
// 0..kColButton of each product line (the id and 明细 only with ids), the
// totals row and what the page keeps of the lines. Read on a worker, handed
// to the grid on the window thread.
struct StockReportList {
    StockReportList();

    GridTextBlock cells;
    QStringList totals;  // by grid column, as StockReportRows::Totals
    long count = 0;      // the lines read
    int chartRows = 0;   // lines whose closing amount is not below nothing

    // The fill's job: the report of the filter read on a connection of its
    // own to the file, with the step "正在读取数据……" of the lines read.
    // False only when cancelled; a failed read keeps the lines read so far
    // (the library logs it), as the page always listed them.
    [[nodiscard]] static bool Read(const QString& dbPath, const StockReportFilter& filter,
                                   const StockReportFormat& format, bool withIds, TaskProgress& progress,
                                   StockReportList& out);
};
