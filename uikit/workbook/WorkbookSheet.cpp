/*
 * Keeps a sheet's non-empty cells in a hash, with row and column packed into one key, so that
 * far-apart cells cost no space between them. setCell() widens the used range as cells arrive, and
 * the lookups only read.
 */
#include "WorkbookSheet.h"

#include <algorithm>

namespace {

constexpr int kColumnBits = 20;

qint64 Key(int row, int col)
{
    // Cell (3, 6) gets 3 * 1048576 + 6 = 3145734; shifting back by kColumnBits gives the row
    // again.
    return (qint64(row) << kColumnBits) | qint64(col);
}

}  // namespace

void WorkbookSheet::setCell(int row, int col, WorkbookCell cell)
{
    if (row < 1 || col < 1 || cell.type == WorkbookCell::Type::Empty)
        return;
    if (m_count == 0) {
        m_firstRow = m_lastRow = row;
        m_firstCol = m_lastCol = col;
    } else {
        m_firstRow = std::min(m_firstRow, row);
        m_lastRow = std::max(m_lastRow, row);
        m_firstCol = std::min(m_firstCol, col);
        m_lastCol = std::max(m_lastCol, col);
    }
    m_cells.insert(Key(row, col), std::move(cell));
    // Taken from the hash, so a cell set twice counts once.
    m_count = int(m_cells.size());
}

const WorkbookCell& WorkbookSheet::cell(int row, int col) const
{
    static const WorkbookCell kEmpty;
    const auto it = m_cells.constFind(Key(row, col));
    return it == m_cells.constEnd() ? kEmpty : *it;
}

QList<int> WorkbookSheet::rowsWithValues() const
{
    QList<int> rows;
    rows.reserve(m_cells.size());
    for (auto it = m_cells.keyBegin(); it != m_cells.keyEnd(); ++it)
        rows.append(int(*it >> kColumnBits));
    // The hash yields its keys in no order, and std::unique drops only neighbouring duplicates.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QString CellName(int row, int col)
{
    QString letters;
    // There is no zero digit among the letters, hence c - 1: column 28 gives B, then 27 / 26 = 1
    // gives A, so "AB".
    for (int c = col; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}
