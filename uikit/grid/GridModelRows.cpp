#include "GridModelRows.h"

#include "WorkbookWriter.h"

#include <algorithm>

namespace {

using GridSheetCells::Figure;
using GridSheetCells::NumberColumn;

// The text a data cell exports: its own, or the row number its header shows.
QString ExportText(const GridModel& m, int r, int c)
{
    const QString text = m.text(r, c);
    if (!text.isEmpty() || m.cellType(r, c).kind == CellKind::CheckBox)
        return text;
    return m.displayText(r, c);
}

// The last row the list filled: the rows after it up to the frozen bottom
// rows hold nothing but their row numbers, the padding that fills the
// grid's window.
int LastListRow(const GridModel& m)
{
    const int firstBottom = m.rowCount() - m.frozenBottomRows();
    for (int r = firstBottom - 1; r >= m.frozenRows(); --r)
        for (int c = m.frozenColumns(); c < m.columnCount(); ++c)
            if (!m.text(r, c).isEmpty())
                return r;
    return m.frozenRows() - 1;
}

bool IsListRow(const GridModel& m, int r, int lastListRow)
{
    return r >= m.frozenRows() && (r <= lastListRow || r >= m.rowCount() - m.frozenBottomRows());
}

// A number column: of a numeric type, or the row numbers, or text cells
// leaning right whose figures are numbers; its format from the figures.
NumberColumn ColumnNumbers(const GridModel& m, int c, int lastListRow)
{
    NumberColumn col;
    const bool header = c < m.frozenColumns();
    for (int r = m.frozenRows(); r < m.rowCount(); ++r) {
        if (!IsListRow(m, r, lastListRow))
            continue;
        const GridCellType& type = m.cellType(r, c);
        if (type.isNumeric() || type.kind == CellKind::Button || type.kind == CellKind::CheckBox)
            continue;
        if (!header && !(m.alignment(r, c) & Qt::AlignRight))
            continue;
        int decimals = 0;
        bool separator = false;
        bool percent = false;
        if (!Figure(ExportText(m, r, c), &decimals, &separator, &percent))
            continue;
        col.numeric = true;
        col.decimals = std::max(col.decimals, decimals);
        col.separator = col.separator || separator;
        col.percent = col.percent || percent;
    }
    return col;
}

}  // namespace

GridModelRows::GridModelRows(const GridModel& m)
    : m_model(m), m_sheetRow(std::size_t(m.rowCount()), -1), m_sheetCol(std::size_t(m.columnCount()), -1),
      m_numbers(std::size_t(m.columnCount())), m_spans(m.spans())
{
    const int lastListRow = LastListRow(m);
    for (int r = 0; r < m.rowCount(); ++r)
        if (m.rowHeight(r) > 0 && (r < m.frozenRows() || IsListRow(m, r, lastListRow)))
            m_sheetRow[std::size_t(r)] = int(m_rows++);
    int cols = 0;
    for (int c = 0; c < m.columnCount(); ++c) {
        if (!m.isColumnHidden(c) && !GridSheetCells::IsButtonColumn(m, c))
            m_sheetCol[std::size_t(c)] = cols++;
        if (m_sheetCol[std::size_t(c)] >= 0)
            m_numbers[std::size_t(c)] = ColumnNumbers(m, c, lastListRow);
    }
    // The sheet is written row by row: a merge goes with its first row.
    std::stable_sort(m_spans.begin(), m_spans.end(), [](const GridSpan& a, const GridSpan& b) { return a.row < b.row; });
}

qint64 GridModelRows::WriteHead(WorkbookWriter& book)
{
    for (int c = 0; c < m_model.columnCount(); ++c)
        if (m_sheetCol[std::size_t(c)] >= 0)
            book.setColumnWidth(m_sheetCol[std::size_t(c)], GridSheetCells::SheetWidth(m_model.columnWidth(c)));
    return m_rows;
}

bool GridModelRows::WriteNext(WorkbookWriter& book)
{
    while (m_next < m_model.rowCount() && m_sheetRow[std::size_t(m_next)] < 0)
        ++m_next;
    if (m_next >= m_model.rowCount())
        return false;
    WriteRow(book, m_next++);
    return true;
}

void GridModelRows::WriteRow(WorkbookWriter& book, int r)
{
    const GridModel& m = m_model;
    const int sr = m_sheetRow[std::size_t(r)];
    // Header rows stay text, whatever they look like.
    const bool dataRow = r >= m.frozenRows();
    for (int c = 0; c < m.columnCount(); ++c) {
        const int sc = m_sheetCol[std::size_t(c)];
        const GridCellType& type = m.cellType(r, c);
        if (sc < 0 || type.kind == CellKind::Button)
            continue;
        const QString text = dataRow ? ExportText(m, r, c) : m.text(r, c);
        if (!text.isEmpty())
            GridSheetCells::WriteCell(book, sr, sc, text, type, m_numbers[std::size_t(c)], dataRow);
        else if (!dataRow && !m.displayText(r, c).isEmpty() && type.kind != CellKind::CheckBox)
            book.writeText(sr, sc, m.displayText(r, c));
    }
    for (; m_nextSpan < m_spans.size() && m_spans[m_nextSpan].row <= r; ++m_nextSpan) {
        const GridSpan& s = m_spans[m_nextSpan];
        const int r1 = m_sheetRow[std::size_t(s.row)];
        const int c1 = m_sheetCol[std::size_t(s.col)];
        int r2 = -1;
        int c2 = -1;
        for (int sr2 = s.row; sr2 < s.row + s.rows; ++sr2)
            r2 = std::max(r2, m_sheetRow[std::size_t(sr2)]);
        for (int sc2 = s.col; sc2 < s.col + s.cols; ++sc2)
            c2 = std::max(c2, m_sheetCol[std::size_t(sc2)]);
        if (s.row != r || r1 < 0 || c1 < 0 || (r2 <= r1 && c2 <= c1))
            continue;
        book.mergeRange(r1, c1, r2, c2, m.displayText(s.row, s.col));
        // A merged figure stays a number.
        if (s.row >= m.frozenRows() && !ExportText(m, s.row, s.col).isEmpty())
            GridSheetCells::WriteCell(book, r1, c1, ExportText(m, s.row, s.col), m.cellType(s.row, s.col),
                                      m_numbers[std::size_t(s.col)], true);
    }
}
