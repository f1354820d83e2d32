#pragma once
#include <GridRowFeed.h>

#include <QString>
#include <QStringList>
#include <vector>

class CQVMainServices;
class CppSQLite3DB;
class CppSQLite3Query;

// How the profit report writes its figures: read on the window thread, so a
// worker writes them without touching the main services.
struct ProfitReportFormat {
    int countDecimals = 0;
    int moneyDecimals = 2;
    bool mayCost = false;  // the right to see amounts: costs, profits, rates
    bool codes = false;    // the shop uses product codes

    [[nodiscard]] static ProfitReportFormat Of(const CQVMainServices& main);
    [[nodiscard]] QString Count(double value) const;
    [[nodiscard]] QString Money(double value) const;
    // Stars without the right.
    [[nodiscard]] QString Cost(double value) const;
    // "40.00%", not clamped to a range.
    [[nodiscard]] QString Rate(double value) const;
};

// What the report lists: the view and grouping, the filter as the query
// takes it and the period.
struct ProfitReportQuery {
    int view = 0;
    int groupBy = 0;
    QString keyword, start, end;
};

// A row of the report by grid column, with the cells it spans.
struct ProfitRow {
    enum class Kind { Line, Heading, Subtotal, Total };
    Kind kind = Kind::Line;
    QStringList texts;
    std::vector<GridRowFeed::Merge> merges;
};

// The report's rows from its query, each as the grid shows it (the detail
// view's group headings and subtotals among the lines), and the totals
// row: one piece for the page's fill and the export's worker.
class ProfitReportRows {
public:
    ProfitReportRows(const ProfitReportFormat& format, int view, int groupBy, bool forExport);

    // The query of a view on db, the count of its rows written back; a
    // failure of the sums comes back as error.
    [[nodiscard]] static CppSQLite3Query Open(CppSQLite3DB& db, const ProfitReportQuery& query, long& count,
                                              QString& error);
    // The cells the totals row spans in a view.
    [[nodiscard]] static std::vector<GridRowFeed::Merge> TotalsMerges(int view, int groupBy);

    // The next row; false when the query has no more. The query's failures
    // come through.
    bool Next(CppSQLite3Query& q, ProfitRow& row);
    // After a failure: the subtotal of the group still open, if any.
    bool Finish(ProfitRow& row);
    // The totals row (without its spans); false when no row was read.
    bool Totals(ProfitRow& row) const;

private:
    struct Sums {
        double quantity = 0, sale = 0, cost = 0, profit = 0;
        void Add(const Sums& o);
    };
    void Start(ProfitRow& row, ProfitRow::Kind kind) const;
    void WriteSums(ProfitRow& row, const Sums& s) const;
    // The cells of a line of the view from the fields its table names; the
    // line's figures.
    Sums WriteLine(const CppSQLite3Query& q, int view, ProfitRow& row) const;
    bool SummaryLine(CppSQLite3Query& q, ProfitRow& row);
    bool DetailRow(CppSQLite3Query& q, ProfitRow& row);

    ProfitReportFormat m_format;
    int m_view;
    int m_groupBy;
    bool m_forExport;
    bool m_any = false;
    bool m_open = false;  // a detail group is open
    QString m_group;
    Sums m_sub, m_total;
};
