#pragma once
#include "StockFlowLine.h"
#include "StockFlowRows.h"

#include <CppSQLite3DB.h>
#include <CppSQLite3Query.h>
#include <GridRowFeed.h>

#include <optional>

// The stock-flow list's lines as its export writes them, read from the
// list's query on a connection of the feed's own (made on the export's
// worker), each line as the list shows it (StockFlowLine) with the bill
// ids, which tell the bills apart.
class StockFlowExportFeed final : public GridRowFeed {
public:
    StockFlowExportFeed(const QString& dbPath, const StockFlowFilter& filter);
    ~StockFlowExportFeed() override;

    [[nodiscard]] qint64 Count() const override { return m_count; }
    bool Next(QStringList& texts) override;

private:
    CppSQLite3DB m_db;
    CppSQLite3Query m_q;
    long m_count = 0;
    std::optional<StockFlowLine> m_line;
    bool m_started = false;
};
