// GridModel: cell types, colours, fonts, alignment, locks and borders.
#include "GridModel.h"

#include <algorithm>

// Stores and looks up cell looks in layers. Most setters fill one field of a GridStyle and pass it
// with that field's bit to applyStyle, which writes it to the grid layer, the column layer or
// single cells and clears the narrower layers it covers. Getters go through resolve, which returns
// the first layer holding the bit, or null, and then apply their own fallback. Types, fonts and
// border sets live in pools to which this code only appends; styles hold indexes, which therefore
// stay valid.
int GridModel::internType(const GridCellType& type)
{
    const auto it = std::find(m_types.begin(), m_types.end(), type);
    if (it != m_types.end())
        return int(it - m_types.begin());
    m_types.push_back(type);
    return int(m_types.size()) - 1;
}

int GridModel::internFont(const QFont& font)
{
    // The search starts at 1, so a font equal to entry 0 gets an entry of its own.
    for (std::size_t i = 1; i < m_fonts.size(); ++i)
        if (m_fonts[i] == font)
            return int(i);
    m_fonts.push_back(font);
    return int(m_fonts.size()) - 1;
}

int GridModel::internBorders(const GridBorders& borders)
{
    const auto it = std::find(m_borderSets.begin(), m_borderSets.end(), borders);
    if (it != m_borderSets.end())
        return int(it - m_borderSets.begin());
    m_borderSets.push_back(borders);
    return int(m_borderSets.size()) - 1;
}

void GridModel::setCellStyle(int row, int col, const GridStyle& value, std::uint16_t bits)
{
    if (isValidCell(row, col))
        cellRef(row, col).style.assign(value, bits);
}

void GridModel::applyStyle(const GridArea& a, const GridStyle& value, std::uint16_t bits)
{
    const int lastRow = m_rowCount - 1;
    const int lastCol = m_colCount - 1;
    // Rows never written have no cells and nothing to clear; skipping them keeps them unallocated.
    // Header rows are left out, as their cells do not use the column or grid layer.
    auto clearDataCells = [&](int c1, int c2) {
        for (int r = m_frozenRows; r <= lastRow; ++r) {
            Row& row = m_rows[std::size_t(r)];
            if (row.empty())
                continue;
            for (int c = c1; c <= c2; ++c)
                row[std::size_t(c)].style.clear(bits);
        }
    };
    if (a.allRows && a.allCols) {
        m_gridStyle.assign(value, bits);
        // A column value left here would hide the new grid value: with column 3 red and the grid
        // then set to blue, column 3 would stay red.
        for (GridStyle& cs : m_colStyles)
            cs.clear(bits);
        clearDataCells(m_frozenCols, lastCol);
    } else if (a.allRows) {
        // For columns 0 to 3 with one frozen column, column 0 is written cell by cell, first
        // becomes 1, and columns 1 to 3 take the value in their layer.
        const int c1 = std::max(0, a.col1);
        const int c2 = std::min(a.col2, lastCol);
        // Header columns have no column layer: write their data cells.
        for (int c = c1; c <= std::min(c2, m_frozenCols - 1); ++c)
            for (int r = m_frozenRows; r <= lastRow; ++r)
                setCellStyle(r, c, value, bits);
        // The other columns take the setting in their layer; their cells
        // lose their own in one pass over the rows.
        const int first = std::max(c1, m_frozenCols);
        if (first <= c2) {
            for (int c = first; c <= c2; ++c)
                m_colStyles[std::size_t(c)].assign(value, bits);
            clearDataCells(first, c2);
        }
    } else {
        // A whole-row setting skips the header columns; an area with named columns may include
        // header cells, and they are written too.
        const int c1 = a.allCols ? m_frozenCols : std::max(0, a.col1);
        const int c2 = a.allCols ? lastCol : std::min(a.col2, lastCol);
        for (int r = std::max(0, a.row1); r <= std::min(a.row2, lastRow); ++r)
            for (int c = c1; c <= c2; ++c)
                setCellStyle(r, c, value, bits);
    }
    touchArea(a);
}

const GridStyle* GridModel::resolve(int row, int col, GridStyle::Bit bit) const
{
    if (!isValidCell(row, col))
        return nullptr;
    const GridCell& c = cell(row, col);
    if (c.style.has(bit))
        return &c.style;
    // A header cell stops here even when the header layer lacks the bit, so column and grid
    // settings do not show in headers.
    if (isHeaderCell(row, col))
        return m_headerStyle.has(bit) ? &m_headerStyle : nullptr;
    const GridStyle& cs = m_colStyles[std::size_t(col)];
    if (cs.has(bit))
        return &cs;
    return m_gridStyle.has(bit) ? &m_gridStyle : nullptr;
}

void GridModel::setCellType(const GridArea& area, const GridCellType& type)
{
    GridStyle s;
    s.type = std::int16_t(internType(type));
    applyStyle(area, s, GridStyle::Type);
}

const GridCellType& GridModel::cellType(int row, int col) const
{
    const GridStyle* s = resolve(row, col, GridStyle::Type);
    // Entry 0 is the fallback for a cell without a type and for one outside the grid, so m_types
    // must not be empty. The reference points into the pool and may dangle once setCellType
    // appends a new type.
    return m_types[s ? std::size_t(s->type) : 0];
}

void GridModel::setBackColor(const GridArea& area, COLORREF color)
{
    GridStyle s;
    s.back = color;
    applyStyle(area, s, GridStyle::Back);
}

void GridModel::setForeColor(const GridArea& area, COLORREF color)
{
    GridStyle s;
    s.fore = color;
    applyStyle(area, s, GridStyle::Fore);
}

void GridModel::setFont(const GridArea& area, const QFont& font)
{
    GridStyle s;
    s.font = std::int16_t(internFont(font));
    applyStyle(area, s, GridStyle::Font);
}

void GridModel::setAlignment(const GridArea& area, GridAlign align)
{
    GridStyle s;
    s.align = align;
    applyStyle(area, s, GridStyle::Align);
}

void GridModel::setLocked(const GridArea& area, bool locked)
{
    GridStyle s;
    s.locked = locked;
    applyStyle(area, s, GridStyle::Lock);
}

void GridModel::setBorder(const GridArea& a, int sides, GridBorderSide side)
{
    // Each cell keeps its other sides, so borders are written cell by cell.
    const int r1 = a.allRows ? m_frozenRows : std::max(0, a.row1);
    const int r2 = a.allRows ? m_rowCount - 1 : std::min(a.row2, m_rowCount - 1);
    const int c1 = a.allCols ? m_frozenCols : std::max(0, a.col1);
    const int c2 = a.allCols ? m_colCount - 1 : std::min(a.col2, m_colCount - 1);
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c) {
            // Starts from the borders the cell resolves to now, so sides not named survive; a
            // value of 5 is 1 + 4 and changes left and top.
            GridBorders b = borders(r, c);
            for (int i = 0; i < 4; ++i)
                if (sides & (1 << i))
                    b.side[i] = side;
            GridStyle s;
            s.borders = std::int16_t(internBorders(b));
            setCellStyle(r, c, s, GridStyle::Border);
        }
    touchArea(a);
}

void GridModel::setHeaderColors(COLORREF back, COLORREF fore)
{
    m_headerStyle.back = back;
    m_headerStyle.fore = fore;
    // Only the header layer changes; a header cell with a colour of its own keeps it, as resolve
    // looks there first.
    m_headerStyle.mask |= GridStyle::Back | GridStyle::Fore;
    touchArea(GridArea::all());
}

std::optional<COLORREF> GridModel::backColor(int row, int col) const
{
    const GridStyle* s = resolve(row, col, GridStyle::Back);
    // The optional tells a missing colour from black, whose COLORREF value is 0.
    return s ? std::optional<COLORREF>(s->back) : std::nullopt;
}

std::optional<COLORREF> GridModel::foreColor(int row, int col) const
{
    const GridStyle* s = resolve(row, col, GridStyle::Fore);
    return s ? std::optional<COLORREF>(s->fore) : std::nullopt;
}

std::optional<QFont> GridModel::font(int row, int col) const
{
    const GridStyle* s = resolve(row, col, GridStyle::Font);
    return s ? std::optional<QFont>(m_fonts[std::size_t(s->font)]) : std::nullopt;
}

Qt::Alignment GridModel::alignment(int row, int col) const
{
    if (const GridStyle* s = resolve(row, col, GridStyle::Align)) {
        switch (s->align) {
        case AlignCenter:
            return Qt::AlignHCenter;
        case AlignRight:
            return Qt::AlignRight;
        default:
            return Qt::AlignLeft;
        }
    }
    const GridCellType& type = cellType(row, col);
    // Header titles are centred unless their type says otherwise.
    if (isHeaderCell(row, col) && type.style == 0 && type.kind == CellKind::Static)
        return Qt::AlignHCenter;
    return type.alignment();
}

bool GridModel::isLocked(int row, int col) const
{
    const GridStyle* s = resolve(row, col, GridStyle::Lock);
    return s && s->locked;
}

GridBorders GridModel::borders(int row, int col) const
{
    const GridStyle* s = resolve(row, col, GridStyle::Border);
    return s ? m_borderSets[std::size_t(s->borders)] : GridBorders{};
}

bool GridModel::isEditable(int row, int col) const
{
    // The validity test matters: outside the grid cellType would answer with entry 0, which could
    // be editable.
    if (m_readOnly || !isValidCell(row, col) || isHeaderCell(row, col) || isLocked(row, col))
        return false;
    return cellType(row, col).isEditable();
}
