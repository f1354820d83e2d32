#pragma once
#include "StockReportRows.h"

#include <CppSQLite3DB.h>
#include <CppSQLite3Query.h>
#include <GridRowFeed.h>


// The stock report's rows as its export writes them, read from the report's
// query on a connection of the feed's own (made on the export's worker):
// the totals row first, as the grid shows it above the products, so the
// query is walked once for the sums before its rows are read.
class StockReportExportFeed final : public GridRowFeed {
public:
    StockReportExportFeed(const QString& dbPath, const StockReportFilter& filter, const StockReportFormat& format);
    ~StockReportExportFeed() override;

    [[nodiscard]] qint64 Count() const override { return m_count + 1; }
    bool Next(QStringList& texts) override;
    [[nodiscard]] std::vector<Merge> Merges() const override;

private:
    [[nodiscard]] CppSQLite3Query Open();

    CppSQLite3DB m_db;
    StockReportFilter m_filter;
    StockReportFormat m_format;
    StockReportRows m_lines{m_format};  // the rows' texts (its sums go unused)
    CppSQLite3Query m_q;
    long m_count = 0;  // the lines of the sums' walk
    QStringList m_totals;
    int m_next = 0;  // 0 the totals row, then the products
};
