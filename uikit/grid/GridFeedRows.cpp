/*
 * Writes rows from a feed beneath the header of a grid. LayoutOf first copies what is needed from
 * the model, so writing does not touch the grid. WriteHead must then run once before WriteNext is
 * called repeatedly, until the feed ends. Columns keep their grid index, which is also the index
 * into a feed row, while sheetCol gives their place in the sheet.
 */
#include "GridFeedRows.h"

#include "GridModel.h"
#include "GridNumber.h"
#include "WorkbookWriter.h"

#include <algorithm>

GridFeedRows::Layout GridFeedRows::LayoutOf(const GridModel& m)
{
    Layout layout;
    // The first row below the header; its types and alignment stand for the whole column.
    const int dataRow = m.frozenRows();
    // Maps grid header rows to sheet rows, with -1 for a hidden one: three rows with the middle
    // one hidden give 0, -1, 1.
    std::vector<int> sheetRow(std::size_t(std::max(m.frozenRows(), 0)), -1);
    int rows = 0;
    for (int r = 0; r < m.frozenRows(); ++r)
        if (m.rowHeight(r) > 0)
            sheetRow[std::size_t(r)] = rows++;
    int cols = 0;
    for (int c = 0; c < m.columnCount(); ++c) {
        Layout::Column col;
        // A hidden or button column keeps its entry with sheetCol -1, so later columns still match
        // their feed fields.
        if (!m.isColumnHidden(c) && !GridSheetCells::IsButtonColumn(m, c))
            col.sheetCol = cols++;
        col.width = GridSheetCells::SheetWidth(m.columnWidth(c));
        col.type = m.cellType(dataRow, c);
        col.rowNumbers = c < m.frozenColumns() && m.autoRowNumbers();
        // The rows are not seen before they are written: a header column
        // holds the row numbers (whole numbers), a text column leaning right
        // writes each figure with its own decimals.
        const bool numberText = !col.type.isNumeric() && col.type.kind != CellKind::Button
                                && col.type.kind != CellKind::CheckBox
                                && (c < m.frozenColumns() || (m.alignment(dataRow, c) & Qt::AlignRight));
        col.numbers.numeric = numberText;
        col.numbers.own = numberText && !col.rowNumbers;
        layout.columns.push_back(col);
    }
    for (int r = 0; r < m.frozenRows(); ++r) {
        if (sheetRow[std::size_t(r)] < 0)
            continue;
        QStringList texts;
        for (int c = 0; c < m.columnCount(); ++c) {
            if (layout.columns[std::size_t(c)].sheetCol < 0)
                continue;
            const GridCellType& type = m.cellType(r, c);
            // A button cell adds an empty text instead of being skipped, because the position in
            // texts is the sheet column.
            QString text = type.kind == CellKind::Button ? QString() : m.text(r, c);
            if (text.isEmpty() && type.kind != CellKind::Button && type.kind != CellKind::CheckBox)
                text = m.displayText(r, c);
            texts << text;
        }
        layout.headRows.push_back(texts);
    }
    for (const GridSpan& s : m.spans()) {
        if (s.row >= m.frozenRows() || s.col >= m.columnCount())
            continue;
        const int r1 = sheetRow[std::size_t(s.row)];
        const int c1 = layout.columns[std::size_t(s.col)].sheetCol;
        int r2 = -1;
        int c2 = -1;
        // The span ends at its last shown row and column. Rows 0 to 2 with row 2 hidden end at
        // sheet row 1; a span reduced to one cell is dropped below, as is one whose first row or
        // column is left out.
        for (int r = s.row; r < std::min(s.row + s.rows, m.frozenRows()); ++r)
            r2 = std::max(r2, sheetRow[std::size_t(r)]);
        for (int c = s.col; c < std::min(s.col + s.cols, m.columnCount()); ++c)
            c2 = std::max(c2, layout.columns[std::size_t(c)].sheetCol);
        if (r1 < 0 || c1 < 0 || (r2 <= r1 && c2 <= c1))
            continue;
        layout.headMerges.push_back({r1, c1, r2, c2, m.displayText(s.row, s.col)});
    }
    // WriteHead walks the merges with one running index, which works only when they are ordered by
    // first row.
    std::stable_sort(layout.headMerges.begin(), layout.headMerges.end(),
                     [](const Layout::Merge& a, const Layout::Merge& b) { return a.row1 < b.row1; });
    return layout;
}

GridFeedRows::GridFeedRows(Layout layout, GridRowFeed& feed)
    : m_layout(std::move(layout)), m_feed(feed)
{
}

qint64 GridFeedRows::WriteHead(WorkbookWriter& book)
{
    for (const Layout::Column& col : m_layout.columns)
        if (col.sheetCol >= 0)
            book.setColumnWidth(col.sheetCol, col.width);
    std::size_t merge = 0;
    for (int r = 0; r < int(m_layout.headRows.size()); ++r) {
        const QStringList& texts = m_layout.headRows[std::size_t(r)];
        for (int sc = 0; sc < texts.size(); ++sc)
            if (!texts[sc].isEmpty())
                book.writeText(r, sc, texts[sc]);
        // The index carries on from row to row, so each merge is written once, when its first row
        // is reached.
        for (; merge < m_layout.headMerges.size() && m_layout.headMerges[merge].row1 == r; ++merge) {
            const Layout::Merge& g = m_layout.headMerges[merge];
            book.mergeRange(g.row1, g.col1, g.row2, g.col2, g.text);
        }
    }
    return m_feed.Count();
}

bool GridFeedRows::WriteNext(WorkbookWriter& book)
{
    m_texts.clear();
    if (!m_feed.Next(m_texts))
        return false;
    // m_written is raised here, after its old value is used. With two header rows the first feed
    // row goes to sheet row 2 (counted from 0), and its row number below is 1.
    const int sr = int(m_layout.headRows.size()) + m_written++;
    for (int c = 0; c < int(m_layout.columns.size()); ++c) {
        const Layout::Column& col = m_layout.columns[std::size_t(c)];
        if (col.sheetCol < 0 || col.type.kind == CellKind::Button)
            continue;
        // A feed row may be shorter than the grid; the missing fields count as empty.
        QString text = c < m_texts.size() ? m_texts[c] : QString();
        // What the grid would hold: a number cell keeps its figure in the
        // type's form.
        if (col.type.isNumeric())
            text = GridNumber::Normalize(text, col.type);
        // A text from the feed takes precedence over the automatic number.
        if (text.isEmpty() && col.rowNumbers)
            text = QString::number(m_written);
        if (!text.isEmpty())
            GridSheetCells::WriteCell(book, sr, col.sheetCol, text, col.type, col.numbers, true);
    }
    // Comes after the cells and before the next read, since the merges take their text from
    // m_texts.
    WriteMerges(book, sr);
    return true;
}

void GridFeedRows::WriteMerges(WorkbookWriter& book, int sr)
{
    const int columns = int(m_layout.columns.size());
    for (const GridRowFeed::Merge& g : m_feed.Merges()) {
        if (g.col < 0 || g.col >= columns)
            continue;
        const Layout::Column& first = m_layout.columns[std::size_t(g.col)];
        // Finds the last shown column, cut off at the grid's edge. A merge of columns 1 to 3 with
        // column 3 hidden and the others shown ends at sheet column 2.
        int c2 = -1;
        for (int c = g.col; c < std::min(g.col + g.cols, columns); ++c)
            c2 = std::max(c2, m_layout.columns[std::size_t(c)].sheetCol);
        // As a grid's export merges: not from a column left out, nor one cell.
        if (first.sheetCol < 0 || c2 <= first.sheetCol)
            continue;
        QString text = g.col < m_texts.size() ? m_texts[g.col] : QString();
        if (first.type.isNumeric())
            text = GridNumber::Normalize(text, first.type);
        // The merge must come first: it puts the text in as text, and WriteCell then writes the
        // first cell again by its type.
        book.mergeRange(sr, first.sheetCol, sr, c2, text);
        // A merged figure stays a number.
        if (!text.isEmpty())
            GridSheetCells::WriteCell(book, sr, first.sheetCol, text, first.type, first.numbers, true);
    }
}
