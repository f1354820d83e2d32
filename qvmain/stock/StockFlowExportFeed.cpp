/*
 * Walks the stock-flow query once, from its first row to its end, and leaves the wording of each
 * line to StockFlowLine.
 */
#include "StockFlowExportFeed.h"

#include "CStockFlowListDlg.h"

#include <CStocksBLL.h>

StockFlowExportFeed::StockFlowExportFeed(const QString& dbPath, const StockFlowFilter& f)
{
    m_db.open(dbPath);
    m_q = CStocksBLL().GetStockList(m_db, f.kind, f.company, f.product, f.start, f.end, m_count);
    m_line.emplace(m_q, true);
}

StockFlowExportFeed::~StockFlowExportFeed()
{
    // The statement ends before its connection closes.
    m_q.finalize();
}

bool StockFlowExportFeed::Next(QStringList& texts)
{
    if (m_q.isNull() || m_q.eof())
        return false;
    // The query already stands on its first row when opened; stepping before the first read would
    // lose that line.
    if (m_started)
        m_q.nextRow();
    m_started = true;
    if (m_q.eof())
        return false;
    // The line's texts start at grid column 1.
    texts.resize(CStockFlowListDlg::kColLast + 1);
    (void)m_line->Read(m_q, texts.data() + 1);
    return true;
}
