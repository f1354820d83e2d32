#include "StockReportExportFeed.h"

#include "CStockReportDlg.h"

#include <CStocksBLL.h>

StockReportExportFeed::StockReportExportFeed(const QString& dbPath, const StockReportFilter& filter,
                                             const StockReportFormat& format)
    : m_filter(filter), m_format(format)
{
    m_db.open(dbPath);
    // The sums as the grid's fill adds them: every line, in the list's order.
    StockReportRows sums(m_format);
    QStringList line;
    {
        CppSQLite3Query q = Open();
        try {
            for (int n = 1; !q.isNull() && !q.eof(); q.nextRow(), ++n)
                sums.Line(q, n, line);
        } catch (const CppSQLite3Exception&) {
            // The library logged it; the sums of what was read stand.
        }
    }
    sums.Totals(m_totals);
    m_q = Open();
    if (m_q.isNull())
        m_count = 0;
}

StockReportExportFeed::~StockReportExportFeed()
{
    // The statement ends before its connection closes.
    m_q.finalize();
}

CppSQLite3Query StockReportExportFeed::Open()
{
    return CStocksBLL().GetStocks(m_db, m_filter.keyword, m_filter.start, m_filter.end, m_count, m_filter.category);
}

bool StockReportExportFeed::Next(QStringList& texts)
{
    if (m_next == 0) {
        ++m_next;
        texts = m_totals;
        return true;
    }
    if (m_q.isNull() || m_q.eof())
        return false;
    try {
        if (m_next > 1)
            m_q.nextRow();
        if (m_q.eof())
            return false;
        // Only the figures of the line matter here, not its sums.
        StockReportRows(m_format).Line(m_q, m_next, texts);
    } catch (const CppSQLite3Exception&) {
        // What was read stays written, as the grid's fill keeps it.
        return false;
    }
    ++m_next;
    return true;
}

std::vector<GridRowFeed::Merge> StockReportExportFeed::Merges() const
{
    // The totals row's code, name and unit are one cell.
    if (m_next == 1)
        return {{CStockReportDlg::kColCode, 3}};
    return {};
}
