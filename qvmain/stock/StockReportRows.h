#pragma once
#include <QString>
#include <QStringList>

class CQVMainServices;
class CppSQLite3Query;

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
    StockReportFormat m_format;
    double m_count[4] = {0, 0, 0, 0};
    double m_amount[4] = {0, 0, 0, 0};
};
