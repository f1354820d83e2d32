#include "StockReportExportFeed.h"

#include "CStockReportDlg.h"

#include <CStocksBLL.h>
#include <CSuperLog.h>

StockReportExportFeed::StockReportExportFeed(const QString& dbPath, const StockReportFilter& filter,
                                             const StockReportFormat& format)
    : m_filter(filter), m_format(format)
{
    m_db.open(dbPath);
    // The sums as the grid's fill adds them: every line, in the list's order,
    // counted on the way (a count of its own would look every product's
    // opening up once more).
    StockReportRows sums(m_format);
    QStringList line;
    {
        CppSQLite3Query q = Open();
        try {
            for (; !q.isNull() && !q.eof(); q.nextRow())
                sums.Line(q, int(++m_count), line);
        } catch (const CppSQLite3Exception& e) {
            // The sums of what was read stand.
            CSuperLog::WriteLog(e.errorMessage(), LOG_LEVEL_INFO, true);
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
    try {
        return CStocksBLL().GetStocksUncounted(m_db, m_filter.keyword, m_filter.start, m_filter.end,
                                               m_filter.category);
    } catch (const CppSQLite3Exception& e) {
        CSuperLog::WriteLog(e.errorMessage(), LOG_LEVEL_INFO, true);
    }
    return {};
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
        m_lines.Line(m_q, m_next, texts);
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
