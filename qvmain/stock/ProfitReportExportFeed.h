#pragma once
#include "ProfitReportRows.h"

#include <CppSQLite3DB.h>
#include <CppSQLite3Query.h>
#include <GridRowFeed.h>

#include <optional>

// The profit report's rows as its export writes them, read from the
// report's query on a connection of the feed's own (made on the export's
// worker): the totals row first, as the grid shows it above the rows, so
// the query is walked once for the sums and the count before its rows are
// read.
class ProfitReportExportFeed final : public GridRowFeed {
public:
    ProfitReportExportFeed(const QString& dbPath, const ProfitReportQuery& query, const ProfitReportFormat& format);
    ~ProfitReportExportFeed() override;

    [[nodiscard]] qint64 Count() const override { return m_rows; }
    bool Next(QStringList& texts) override;
    [[nodiscard]] std::vector<Merge> Merges() const override { return m_row.merges; }

private:
    [[nodiscard]] CppSQLite3Query Open();

    CppSQLite3DB m_db;
    ProfitReportQuery m_query;
    ProfitReportFormat m_format;
    CppSQLite3Query m_q;
    std::optional<ProfitRow> m_totals;
    std::optional<ProfitReportRows> m_lines;
    ProfitRow m_row;  // the row last given
    qint64 m_rows = 0;
    bool m_totalsGiven = false;
    bool m_done = false;
};
