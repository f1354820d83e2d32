/*
 * Holds a grid's cells, sizes, spans and frozen edges as a Qt table model and reports changes to
 * its views. A row stays an empty vector until one of its cells is written: cell() reads it as
 * blank, cellRef() fills it. Text changes go through textTouched(), which widens one dirty
 * rectangle and queues one flushChanges(), so a long run of writes ends in a single dataChanged.
 * Changes of shape are reported at once, and the tables kept per row and per column have to change
 * length together with the counts.
 */
#include "GridModel.h"

#include "GridNumber.h"

#include <QMetaObject>
#include <algorithm>

// The bits passed decide what is copied, not the mask of the other style, so a default value can
// be set on purpose. Fields without a bit keep their value: Back and Fore assigned to a style that
// has Font leave it with all three.
void GridStyle::assign(const GridStyle& other, std::uint16_t bits)
{
    if (bits & Type)
        type = other.type;
    if (bits & Back)
        back = other.back;
    if (bits & Fore)
        fore = other.fore;
    if (bits & Font)
        font = other.font;
    if (bits & Align)
        align = other.align;
    if (bits & Lock)
        locked = other.locked;
    if (bits & Border)
        borders = other.borders;
    mask |= bits;
}

GridModel::GridModel(QObject* parent)
    : QAbstractTableModel(parent)
{
    // Index 0 of each table is the "nothing set" entry.
    m_types.push_back(GridCellType{});
    m_fonts.push_back(QFont());
    m_borderSets.push_back(GridBorders{});
}

GridModel::~GridModel() = default;

// A table's cells have no children, so any valid parent must report no rows; views rely on this.
int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_colCount;
}

bool GridModel::isValidCell(int row, int col) const
{
    return row >= 0 && col >= 0 && row < m_rowCount && col < m_colCount;
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !isValidCell(index.row(), index.column()))
        return {};
    const int r = index.row();
    const int c = index.column();
    switch (role) {
    // Views draw the formatted text, while an editor starts from the stored one.
    case Qt::DisplayRole:
        return displayText(r, c);
    case Qt::EditRole:
        return text(r, c);
    // A colour that is not set gives an empty variant, which leaves the choice to whoever paints.
    case Qt::BackgroundRole:
        if (const auto color = backColor(r, c))
            return SkinColor::ToQColor(*color);
        return {};
    case Qt::ForegroundRole:
        if (const auto color = foreColor(r, c))
            return SkinColor::ToQColor(*color);
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(r, c) | Qt::AlignVCenter);
    case Qt::FontRole:
        if (const auto f = font(r, c))
            return *f;
        return {};
    case Qt::UserRole:
        return tag(r, c);
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !isValidCell(index.row(), index.column()))
        return false;
    // Both roles go through setText, so an edited number is normalised like one set by code, and
    // the queued flush reports the change.
    if (role == Qt::EditRole || role == Qt::DisplayRole) {
        setText(index.row(), index.column(), value.toString());
        return true;
    }
    if (role == Qt::UserRole) {
        setTag(index.row(), index.column(), value.toString());
        return true;
    }
    return false;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isEditable(index.row(), index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

// --- shape ----------------------------------------------------------------

void GridModel::resizeRows(std::vector<Row>& rows, int cols) const
{
    // Empty rows stay empty; cellRef gives them the column count that holds when they are first
    // written.
    for (Row& row : rows)
        if (!row.empty())
            row.resize(std::size_t(cols));
}

// Rows are added and removed at the bottom only, and a negative count is taken as 0.
void GridModel::setRowCount(int rows)
{
    rows = std::max(0, rows);
    if (rows == m_rowCount)
        return;
    if (rows > m_rowCount)
        insertRowsAt(m_rowCount, rows - m_rowCount);
    else
        removeRowsAt(rows, m_rowCount - rows);
}

void GridModel::setColumnCount(int cols)
{
    cols = std::max(0, cols);
    if (cols == m_colCount)
        return;
    if (cols > m_colCount) {
        // Qt wants the first and last new index before the count changes: going from 3 to 5
        // columns announces 3 and 4.
        beginInsertColumns({}, m_colCount, cols - 1);
        m_colCount = cols;
        resizeRows(m_rows, cols);
        m_colWidths.resize(std::size_t(cols), 64);
        m_colStyles.resize(std::size_t(cols));
        m_comboItems.resize(std::size_t(cols));
        m_colMerges.resize(std::size_t(cols), 0);
        endInsertColumns();
    } else {
        beginRemoveColumns({}, cols, m_colCount - 1);
        m_colCount = cols;
        resizeRows(m_rows, cols);
        m_colWidths.resize(std::size_t(cols));
        m_colStyles.resize(std::size_t(cols));
        m_comboItems.resize(std::size_t(cols));
        m_colMerges.resize(std::size_t(cols));
        std::erase_if(m_spans, [cols](const GridSpan& s) { return s.col >= cols; });
        endRemoveColumns();
        // Sent after endRemoveColumns, so a listener that reads the model finds its final shape.
        emit spansChanged();
    }
}

void GridModel::insertRowsAt(int row, int count)
{
    // A position outside the grid is moved to the nearest end, so the row count itself appends.
    row = std::clamp(row, 0, m_rowCount);
    if (count <= 0)
        return;
    beginInsertRows({}, row, row + count - 1);
    m_rows.insert(m_rows.begin() + row, std::size_t(count), Row());
    // A height of 0 means the default, so new rows follow setDefaultRowHeight.
    m_rowHeights.insert(m_rowHeights.begin() + row, std::size_t(count), 0);
    m_rowMerges.insert(m_rowMerges.begin() + row, std::size_t(count), 0);
    m_rowCount += count;
    bool spansMoved = false;
    // Spans that start at or below the insertion point move down with their rows.
    for (GridSpan& s : m_spans)
        if (s.row >= row) {
            s.row += count;
            spansMoved = true;
        }
    endInsertRows();
    if (spansMoved)
        emit spansChanged();
}

void GridModel::removeRowsAt(int row, int count)
{
    if (row < 0 || row >= m_rowCount || count <= 0)
        return;
    // Cut to the rows that exist: removing 5 rows from row 8 of 10 takes rows 8 and 9.
    count = std::min(count, m_rowCount - row);
    beginRemoveRows({}, row, row + count - 1);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    m_rowHeights.erase(m_rowHeights.begin() + row, m_rowHeights.begin() + row + count);
    m_rowMerges.erase(m_rowMerges.begin() + row, m_rowMerges.begin() + row + count);
    m_rowCount -= count;
    const std::size_t before = m_spans.size();
    // Spans in the removed rows must go before the others move up. When rows 2 to 4 are removed, a
    // span at row 5 moves to row 2 and would be erased if the order were reversed.
    std::erase_if(m_spans, [row, count](const GridSpan& s) { return s.row >= row && s.row < row + count; });
    bool spansMoved = before != m_spans.size();
    for (GridSpan& s : m_spans)
        if (s.row >= row + count) {
            s.row -= count;
            spansMoved = true;
        }
    endRemoveRows();
    if (spansMoved)
        emit spansChanged();
}

void GridModel::copyBlock(const GridArea& from, int toRow, int toCol)
{
    if (!isValidCell(from.row1, from.col1))
        return;
    // The block is cut at the last row and column of the grid, so an area may reach beyond it.
    const int rows = std::min(from.row2, m_rowCount - 1) - from.row1 + 1;
    const int cols = std::min(from.col2, m_colCount - 1) - from.col1 + 1;
    // Copy through a buffer: the two blocks may overlap.
    std::vector<GridCell> buffer;
    buffer.reserve(std::size_t(std::max(0, rows * cols)));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            buffer.push_back(cell(from.row1 + r, from.col1 + c));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Cells that would land outside the grid are dropped one by one; the rest of the block
            // is still copied.
            if (!isValidCell(toRow + r, toCol + c))
                continue;
            // The buffer lies row by row: with 3 columns, the cell at (1, 2) of the block is entry
            // 1 * 3 + 2 = 5. The whole cell is replaced, its tag included.
            cellRef(toRow + r, toCol + c) = buffer[std::size_t(r * cols + c)];
            textTouched(toRow + r, toCol + c);
        }
}

void GridModel::moveBlock(const GridArea& from, int toRow, int toCol)
{
    copyBlock(from, toRow, toCol);
    for (int r = from.row1; r <= std::min(from.row2, m_rowCount - 1); ++r)
        for (int c = from.col1; c <= std::min(from.col2, m_colCount - 1); ++c) {
            // Source cells that also lie in the target already hold their new content and must not
            // be cleared. Moving rows 2 to 4 down by one clears row 2 only.
            const bool target = r >= toRow && r <= toRow + (from.row2 - from.row1) && c >= toCol
                && c <= toCol + (from.col2 - from.col1);
            if (!target && isValidCell(r, c)) {
                cellRef(r, c) = GridCell{};
                textTouched(r, c);
            }
        }
}

void GridModel::setFrozenRows(int rows)
{
    m_frozenRows = std::max(0, rows);
    emit frozenChanged();
    // Automatic row numbers count from the first row below the frozen ones, so cells anywhere may
    // now show another text.
    touchArea(GridArea::all());
}

void GridModel::setFrozenColumns(int cols)
{
    m_frozenCols = std::max(0, cols);
    emit frozenChanged();
    touchArea(GridArea::all());
}

void GridModel::setFrozenBottomRows(int rows)
{
    // The bottom rows play no part in displayText, so no cell is marked as changed.
    m_frozenBottom = std::max(0, rows);
    emit frozenChanged();
}

// --- geometry ---------------------------------------------------------------

void GridModel::setDefaultRowHeight(int px)
{
    // Rows whose stored height is 0 take the new value at once, without being touched themselves.
    m_defaultRowHeight = std::max(1, px);
    emit defaultRowHeightChanged();
}

void GridModel::setRowHeight(int row, int px)
{
    if (row < 0 || row >= m_rowCount)
        return;
    // 0 stands for "default", so a hidden row is kept as -1.
    m_rowHeights[std::size_t(row)] = px > 0 ? px : -1;
    emit rowHeightChanged(row);
}

int GridModel::rowHeight(int row) const
{
    if (row < 0 || row >= m_rowCount)
        return 0;
    const int h = m_rowHeights[std::size_t(row)];
    // With a default of 20, the stored values 0, 30 and -1 read as 20, 30 and 0.
    return h == 0 ? m_defaultRowHeight : std::max(0, h);
}

void GridModel::setColumnWidth(int col, int px)
{
    if (col < 0 || col >= m_colCount)
        return;
    // Columns have no default marker as rows do: 0 is a real width and hides the column.
    m_colWidths[std::size_t(col)] = std::max(0, px);
    emit columnWidthChanged(col);
}

int GridModel::columnWidth(int col) const
{
    return col >= 0 && col < m_colCount ? m_colWidths[std::size_t(col)] : 0;
}

// --- texts -------------------------------------------------------------------

const GridCell& GridModel::cell(int row, int col) const
{
    // One shared blank cell answers for unwritten rows and for positions outside the grid, so
    // reads can return a reference without allocating anything.
    static const GridCell kEmpty;
    if (!isValidCell(row, col))
        return kEmpty;
    const Row& r = m_rows[std::size_t(row)];
    return r.empty() ? kEmpty : r[std::size_t(col)];
}

// Does not check its arguments; callers test isValidCell first. The first write to a row creates
// all its columns, and the reference holds only until the rows or columns are resized.
GridCell& GridModel::cellRef(int row, int col)
{
    Row& r = m_rows[std::size_t(row)];
    if (r.empty())
        r.resize(std::size_t(m_colCount));
    return r[std::size_t(col)];
}

QString GridModel::text(int row, int col) const
{
    return cell(row, col).text;
}

void GridModel::setText(int row, int col, const QString& text)
{
    if (!isValidCell(row, col))
        return;
    const GridCellType& type = cellType(row, col);
    // setRawText stores what it is given, so text from outside has to be normalised here for
    // numeric cells.
    setRawText(row, col, type.isNumeric() ? GridNumber::Normalize(text, type) : text);
}

void GridModel::setRawText(int row, int col, const QString& text)
{
    if (!isValidCell(row, col))
        return;
    GridCell& c = cellRef(row, col);
    // Writing the same text again sends no signal and causes no repaint.
    if (c.text == text)
        return;
    c.text = text;
    textTouched(row, col);
}

QString GridModel::tag(int row, int col) const
{
    return cell(row, col).tag;
}

void GridModel::setTag(int row, int col, const QString& tag)
{
    if (isValidCell(row, col))
        cellRef(row, col).tag = tag;
}

double GridModel::value(int row, int col) const
{
    // A text that cannot be read as a number gives 0, just like a real zero; only text() tells the
    // two apart.
    return GridNumber::Parse(text(row, col), cellType(row, col)).value_or(0.0);
}

void GridModel::setValue(int row, int col, double value)
{
    const GridCellType& type = cellType(row, col);
    // Fifteen significant digits drop the noise of binary fractions: 0.1 + 0.2 is stored as "0.3".
    // From 1e15 on the text has an exponent.
    setRawText(row, col, type.isNumeric() ? GridNumber::Stored(value, type) : QString::number(value, 'g', 15));
}

QString GridModel::displayText(int row, int col) const
{
    const GridCell& c = cell(row, col);
    const GridCellType& type = cellType(row, col);
    // A button's own text goes before its type's caption, while a check box shows the caption
    // whatever text it stores.
    if (type.kind == CellKind::Button)
        return c.text.isEmpty() ? type.caption : c.text;
    if (type.kind == CellKind::CheckBox)
        return type.caption;
    if (c.text.isEmpty()) {
        // The number is worked out on each read and never stored, so text() stays empty and
        // inserted rows renumber themselves. With 2 frozen rows, row 2 shows 1 and row 6 shows 5;
        // a text in the cell takes its place.
        if (m_autoRowNumbers && col < m_frozenCols && row >= m_frozenRows)
            return QString::number(row - m_frozenRows + 1);
        return {};
    }
    return type.isNumeric() ? GridNumber::Display(c.text, type) : c.text;
}

void GridModel::clearTexts(const GridArea& area)
{
    // An area over all rows or all columns leaves out the frozen ones, so the headings survive. An
    // area with explicit bounds clears frozen cells too.
    const int r1 = area.allRows ? m_frozenRows : area.row1;
    const int r2 = area.allRows ? m_rowCount - 1 : std::min(area.row2, m_rowCount - 1);
    const int c1 = area.allCols ? m_frozenCols : area.col1;
    const int c2 = area.allCols ? m_colCount - 1 : std::min(area.col2, m_colCount - 1);
    for (int r = std::max(0, r1); r <= r2; ++r) {
        Row& row = m_rows[std::size_t(r)];
        // A row never written has neither texts nor tags, and skipping it keeps it unallocated.
        if (row.empty())
            continue;
        for (int c = std::max(0, c1); c <= c2; ++c) {
            GridCell& cl = row[std::size_t(c)];
            cl.tag.clear();
            // Only cells that had a text are reported, so clearing a mostly blank grid stays
            // quiet.
            if (!cl.text.isEmpty()) {
                cl.text.clear();
                textTouched(r, c);
            }
        }
    }
}

void GridModel::setAutoRowNumbers(bool on)
{
    m_autoRowNumbers = on;
    touchArea(GridArea::all());
}

void GridModel::setReadOnly(bool on)
{
    m_readOnly = on;
}

void GridModel::setComboItems(int col, const QStringList& items)
{
    if (col >= 0 && col < m_colCount)
        m_comboItems[std::size_t(col)] = items;
}

QStringList GridModel::comboItems(int col) const
{
    return col >= 0 && col < m_colCount ? m_comboItems[std::size_t(col)] : QStringList();
}

// --- notifications -----------------------------------------------------------

void GridModel::textTouched(int row, int col)
{
    touch(row, col);
    // Both tables are indexed unchecked, so the cell has to be valid. Spans need another look only
    // where merging is switched on for the row or the column.
    if (m_rowMerges[std::size_t(row)] != 0 || m_colMerges[std::size_t(col)] != 0)
        mergesTouched();
    // Sent at once for each changed cell, even while changes are suspended; only dataChanged waits
    // for the flush.
    emit cellTextChanged(row, col);
}

void GridModel::mergesTouched()
{
    // Merged spans follow the texts; they are sent with the next flush.
    m_mergesDirty = true;
    scheduleFlush();
}

void GridModel::touch(int row, int col)
{
    // QRect takes x before y, hence the column first.
    const QRect one(col, row, 1, 1);
    // The union is a bounding box: touching (0, 0) and (9, 9) marks all 100 cells between them.
    // That may repaint too much, but never too little.
    m_dirty = m_dirty.isNull() ? one : m_dirty.united(one);
    scheduleFlush();
}

void GridModel::touchArea(const GridArea& area)
{
    if (m_rowCount == 0 || m_colCount == 0)
        return;
    const int r1 = area.allRows ? 0 : area.row1;
    const int r2 = area.allRows ? m_rowCount - 1 : area.row2;
    const int c1 = area.allCols ? 0 : area.col1;
    const int c2 = area.allCols ? m_colCount - 1 : area.col2;
    // This QRect constructor includes its second corner, so the last indexes go in without adding
    // 1.
    const QRect block(QPoint(std::max(0, c1), std::max(0, r1)),
                      QPoint(std::min(c2, m_colCount - 1), std::min(r2, m_rowCount - 1)));
    // An area wholly outside the grid ends up with crossed corners: from row 12 in a grid of 10
    // rows, the top is 12 and the bottom 9.
    if (!block.isValid())
        return;
    m_dirty = m_dirty.isNull() ? block : m_dirty.united(block);
    scheduleFlush();
}

void GridModel::scheduleFlush()
{
    // One queued flush serves all changes made before it runs. While suspended none is queued, but
    // the dirty marks are kept.
    if (m_flushPending || m_suspended)
        return;
    m_flushPending = true;
    // Queued, so it runs once control is back in the event loop, after the caller's whole run of
    // writes.
    QMetaObject::invokeMethod(this, &GridModel::flushChanges, Qt::QueuedConnection);
}

void GridModel::flushChanges()
{
    // Cleared before any signal goes out, so a slot that changes the model can queue the next
    // flush.
    m_flushPending = false;
    // A flush queued before the suspension began can still arrive here; it leaves the dirty marks
    // for later.
    if (m_suspended)
        return;
    // Spans go out before the texts, so a view that handles dataChanged already knows the new
    // ones.
    if (m_mergesDirty) {
        m_mergesDirty = false;
        emit spansChanged();
    }
    if (m_dirty.isNull())
        return;
    // Rows or columns may have been removed since they were marked, and index() needs positions
    // that still exist.
    QRect d = m_dirty.intersected(QRect(0, 0, m_colCount, m_rowCount));
    // Emptied before the signal, so marks made by a slot are kept for the next flush instead of
    // being wiped.
    m_dirty = QRect();
    if (d.isEmpty())
        return;
    emit dataChanged(index(d.top(), d.left()), index(d.bottom(), d.right()));
}

void GridModel::setChangesSuspended(bool on)
{
    // A plain switch, not a counter: one call with false ends the suspension, however many calls
    // with true came before.
    m_suspended = on;
    if (!on) {
        touchArea(GridArea::all());
        // Flushes directly, so the views are up to date on return. The flush that touchArea has
        // just queued finds nothing left to send unless something changes in between.
        flushChanges();
    }
}
