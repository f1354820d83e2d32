// GridModel: explicit spans, merges of equal neighbours, sorting.
#include "GridModel.h"

#include "GridNotify.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace {

// Works out which cells show as one block, and sorts rows. Only explicit spans are stored, in
// m_spans; a merge is just a mode per row or column, and spans() derives its blocks from the
// current texts on each call. Explicit spans win over row merges, and those over column merges,
// because a block is dropped when it overlaps one already accepted. Sorting moves whole rows
// together with their heights.
bool Overlaps(const GridSpan& a, const GridSpan& b)
{
    // Both ranges are half-open, so touching spans do not overlap: a span of rows 0 to 1 and one
    // starting at row 2 fail on 2 < 0 + 2.
    return a.row < b.row + b.rows && b.row < a.row + a.rows && a.col < b.col + b.cols && b.col < a.col + a.cols;
}

bool OverlapsAny(const GridSpan& s, const std::vector<GridSpan>& list)
{
    return std::any_of(list.begin(), list.end(), [&](const GridSpan& o) { return Overlaps(s, o); });
}

}  // namespace

void GridModel::addSpan(const GridSpan& span)
{
    if (!isValidCell(span.row, span.col) || span.rows < 1 || span.cols < 1)
        return;
    GridSpan s = span;
    // Cut to the grid before the overlap test: 5 rows from row 8 of a 10-row grid become 2.
    s.rows = std::min(s.rows, m_rowCount - s.row);
    s.cols = std::min(s.cols, m_colCount - s.col);
    // A new span replaces the ones it overlaps.
    std::erase_if(m_spans, [&](const GridSpan& o) { return Overlaps(s, o); });
    // A 1x1 span is not stored, so adding one only removes the spans that cover its cell.
    if (s.rows > 1 || s.cols > 1)
        m_spans.push_back(s);
    emit spansChanged();
    touchArea(GridArea::block(s.row, s.col, s.row + s.rows - 1, s.col + s.cols - 1));
}

void GridModel::removeSpan(int row, int col)
{
    // Only the top-left cell identifies a span; naming another cell inside it removes nothing.
    std::erase_if(m_spans, [&](const GridSpan& s) { return s.row == row && s.col == col; });
    emit spansChanged();
    touchArea(GridArea::all());
}

void GridModel::clearSpans()
{
    m_spans.clear();
    // The merge modes go too, or spans() would still build merged blocks. The vectors keep their
    // size, since they are indexed by row and column.
    std::fill(m_rowMerges.begin(), m_rowMerges.end(), 0);
    std::fill(m_colMerges.begin(), m_colMerges.end(), 0);
    emit spansChanged();
    touchArea(GridArea::all());
}

void GridModel::setRowMerge(int row, int mode)
{
    if (row < 0 || row >= m_rowCount)
        return;
    m_rowMerges[std::size_t(row)] = mode;
    emit spansChanged();
    touchArea(GridArea::row(row));
}

void GridModel::setColumnMerge(int col, int mode)
{
    if (col < 0 || col >= m_colCount)
        return;
    m_colMerges[std::size_t(col)] = mode;
    emit spansChanged();
    touchArea(GridArea::column(col));
}

void GridModel::appendRowMerges(std::vector<GridSpan>& out) const
{
    for (int r = 0; r < m_rowCount; ++r) {
        if (m_rowMerges[std::size_t(r)] == 0)
            continue;
        // Runs over the shown columns; hidden ones inside a run go with it.
        int start = -1;
        // The last shown column of the run. With equal texts in columns 1 and 3 and column 2
        // hidden, the run closes with start 1 and last 3, three columns wide.
        int last = -1;
        auto close = [&] {
            if (start >= 0 && last > start)
                out.push_back({r, start, 1, last - start + 1});
        };
        for (int c = 0; c < m_colCount; ++c) {
            if (isColumnHidden(c))
                continue;
            const QString& t = cell(r, c).text;
            if (start >= 0 && !t.isEmpty() && t == cell(r, start).text) {
                last = c;
                continue;
            }
            close();
            start = t.isEmpty() ? -1 : c;
            last = c;
        }
        close();
    }
}

void GridModel::appendColumnMerges(std::vector<GridSpan>& out) const
{
    int limiter = -1;  // the nearest merged column to the left
    for (int c = 0; c < m_colCount; ++c) {
        const int mode = m_colMerges[std::size_t(c)];
        if (mode == 0)
            continue;
        // The first merged column has nothing to its left to limit it, so it merges freely even in
        // restricted mode.
        const bool restricted = mode == SpreadArg::kMergeRestricted && limiter >= 0;
        std::vector<GridSpan> left;  // merged blocks of the limiting column
        if (restricted)
            for (const GridSpan& s : out)
                if (s.col == limiter && s.cols == 1)
                    left.push_back(s);
        // Restricted merging breaks a run where the block on the left ends.
        auto blockLeft = [&](int r) {
            if (!restricted)
                return 0;
            for (const GridSpan& s : left)
                if (s.row <= r && r < s.row + s.rows)
                    return s.row;
            // A row outside the left blocks gets a negative number of its own, so it joins no
            // neighbour: row 5 gives -6 and row 6 gives -7.
            return -1 - r;
        };
        // Headers, body and the frozen bottom rows merge each on their own.
        const int bodyEnd = m_rowCount - m_frozenBottom;
        // With 10 rows, 1 frozen and 2 at the bottom, the bounds are 0, 1, 8 and 10: the parts are
        // row 0, rows 1 to 7 and rows 8 to 9.
        const int bounds[4] = {0, std::min(m_frozenRows, m_rowCount), std::max(m_frozenRows, bodyEnd), m_rowCount};
        for (int part = 0; part < 3; ++part) {
            int start = -1;
            auto close = [&](int end) {
                if (start >= 0 && end > start)
                    out.push_back({start, c, end - start + 1, 1});
            };
            for (int r = bounds[part]; r < bounds[part + 1]; ++r) {
                const QString& t = cell(r, c).text;
                if (start >= 0 && !t.isEmpty() && t == cell(start, c).text && blockLeft(r) == blockLeft(start))
                    continue;
                close(r - 1);
                start = t.isEmpty() ? -1 : r;
            }
            close(bounds[part + 1] - 1);
        }
        limiter = c;
    }
}

std::vector<GridSpan> GridModel::spans() const
{
    std::vector<GridSpan> result = m_spans;
    std::vector<GridSpan> merges;
    appendRowMerges(merges);
    appendColumnMerges(merges);
    for (const GridSpan& m : merges)
        if (!OverlapsAny(m, result))
            result.push_back(m);
    return result;
}

GridSpan GridModel::spanAt(int row, int col) const
{
    // The merged blocks are worked out anew for each call, so code that asks about many cells does
    // better to fetch spans() once.
    const GridSpan one{row, col, 1, 1};
    for (const GridSpan& s : spans())
        if (Overlaps(s, one))
            return s;
    return one;
}

void GridModel::sortRows(int col, bool ascending, int first, int last)
{
    first = std::max(first, m_frozenRows);
    last = std::min(last, m_rowCount - 1);
    if (col < 0 || col >= m_colCount || first >= last)
        return;
    struct Key {
        int row;
        bool empty;
        bool numeric;
        double number;
        QString text;
    };
    std::vector<Key> keys;
    keys.reserve(std::size_t(last - first + 1));
    for (int r = first; r <= last; ++r) {
        const QString& t = cell(r, col).text;
        const bool numeric = cellType(r, col).isNumeric();
        keys.push_back({r, t.trimmed().isEmpty(), numeric, numeric ? value(r, col) : 0.0, t});
    }
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    // Digits inside texts compare as numbers, so A2 comes before A10.
    collator.setNumericMode(true);
    std::stable_sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        if (a.empty != b.empty)
            return b.empty;  // empty keys last either way
        if (a.empty)
            return false;
        const int cmp = a.numeric && b.numeric ? (a.number < b.number ? -1 : (b.number < a.number ? 1 : 0))
                                               : collator.compare(a.text, b.text);
        // Descending order flips the comparison instead of reversing the sorted list, so rows with
        // equal keys keep their order both ways.
        return ascending ? cmp < 0 : cmp > 0;
    });
    emit layoutAboutToBeChanged();
    // All rows are moved out before any is put back, or a target row could be overwritten before
    // it was read.
    std::vector<Row> rows;
    std::vector<int> heights;
    rows.reserve(keys.size());
    for (const Key& k : keys) {
        rows.push_back(std::move(m_rows[std::size_t(k.row)]));
        heights.push_back(m_rowHeights[std::size_t(k.row)]);
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        m_rows[std::size_t(first) + i] = std::move(rows[i]);
        m_rowHeights[std::size_t(first) + i] = heights[i];
    }
    emit layoutChanged();
    touchArea(GridArea::block(first, 0, last, m_colCount - 1));
    for (int r = first; r <= last; ++r)
        emit rowHeightChanged(r);
}

int GridModel::lastFilledRow(int first) const
{
    for (int r = m_rowCount - 1; r >= first; --r) {
        const Row& row = m_rows[std::size_t(r)];
        if (row.empty())
            continue;
        // Header columns do not count; frozen bottom rows do, since the search starts at the
        // grid's last row.
        for (int c = m_frozenCols; c < m_colCount; ++c)
            if (!row[std::size_t(c)].text.isEmpty())
                return r;
    }
    return first - 1;
}
