#include "ProfitReportExportFeed.h"

ProfitReportExportFeed::ProfitReportExportFeed(const QString& dbPath, const ProfitReportQuery& query,
                                               const ProfitReportFormat& format)
    : m_query(query), m_format(format)
{
    m_db.open(dbPath);
    // The sums and the rows as the grid's fill makes them, in the list's order.
    ProfitReportRows sums(m_format, m_query.view, m_query.groupBy, true);
    ProfitRow row;
    {
        CppSQLite3Query q = Open();
        try {
            while (!q.isNull() && sums.Next(q, row))
                ++m_rows;
        } catch (const CppSQLite3Exception&) {
            // The library logged it; what was read stands, its group closed.
            if (sums.Finish(row))
                ++m_rows;
        }
    }
    if (sums.Totals(row)) {
        row.merges = ProfitReportRows::TotalsMerges(m_query.view, m_query.groupBy);
        m_totals = row;
        ++m_rows;
    }
    m_q = Open();
    m_lines.emplace(m_format, m_query.view, m_query.groupBy, true);
}

ProfitReportExportFeed::~ProfitReportExportFeed()
{
    // The statement ends before its connection closes.
    m_q.finalize();
}

CppSQLite3Query ProfitReportExportFeed::Open()
{
    long count = 0;
    QString error;
    return ProfitReportRows::Open(m_db, m_query, count, error);
}

bool ProfitReportExportFeed::Next(QStringList& texts)
{
    // No row read: nothing is written, not even the totals.
    if (m_done || !m_totals)
        return false;
    if (!m_totalsGiven) {
        m_totalsGiven = true;
        m_row = *m_totals;
        texts = m_row.texts;
        return true;
    }
    try {
        if (m_q.isNull() || !m_lines->Next(m_q, m_row)) {
            m_done = true;
            return false;
        }
    } catch (const CppSQLite3Exception&) {
        m_done = true;
        if (!m_lines->Finish(m_row))
            return false;
    }
    texts = m_row.texts;
    return true;
}
