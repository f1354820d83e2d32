#pragma once
#include "GridArea.h"
#include "GridCell.h"
#include "GridCellType.h"
#include "GridTextBlock.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QRect>
#include <QStringList>
#include <optional>
#include <vector>

// A rectangle of cells shown as one: its top-left cell and its size.
struct GridSpan {
    int row = 0;
    int col = 0;
    int rows = 1;
    int cols = 1;
    friend bool operator==(const GridSpan&, const GridSpan&) = default;
};

// The cells of one grid: texts, hidden values, cell types and looks, spans,
// row heights and column widths, the frozen header rows and columns and the
// frozen bottom rows. It works without a view (the pages' hidden export
// grids); views read everything from it.
//
// Attributes resolve cell first, then the cell's column, then the whole
// grid; header cells (frozen rows and columns) use the header layer instead
// of the column and grid layers. A setting for a column or the whole grid
// clears the same attribute of the cells it covers, so the last setting
// wins, as the pages expect.
//
// Change notifications are gathered: a burst of writes gives one
// dataChanged for their bounding block when control returns to the event
// loop (or at flushChanges()), so filling a large grid stays cheap.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    // --- Qt model interface ---------------------------------------------
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

    // --- shape ------------------------------------------------------------
    void setRowCount(int rows);
    void setColumnCount(int cols);
    void insertRowsAt(int row, int count);
    void removeRowsAt(int row, int count);
    // Copies or moves whole cells (text, hidden value, attributes) of a
    // block to another place; the source of a move is emptied.
    void copyBlock(const GridArea& from, int toRow, int toCol);
    void moveBlock(const GridArea& from, int toRow, int toCol);

    void setFrozenRows(int rows);        // header rows at the top
    void setFrozenColumns(int cols);     // header columns at the left
    void setFrozenBottomRows(int rows);  // e.g. a totals row that stays in view
    [[nodiscard]] int frozenRows() const { return m_frozenRows; }
    [[nodiscard]] int frozenColumns() const { return m_frozenCols; }
    [[nodiscard]] int frozenBottomRows() const { return m_frozenBottom; }
    [[nodiscard]] bool isHeaderCell(int row, int col) const { return row < m_frozenRows || col < m_frozenCols; }
    [[nodiscard]] bool isValidCell(int row, int col) const;

    // --- geometry (pixels) ------------------------------------------------
    void setDefaultRowHeight(int px);
    [[nodiscard]] int defaultRowHeight() const { return m_defaultRowHeight; }
    void setRowHeight(int row, int px);
    [[nodiscard]] int rowHeight(int row) const;
    void setColumnWidth(int col, int px);  // 0 hides the column
    [[nodiscard]] int columnWidth(int col) const;
    [[nodiscard]] bool isColumnHidden(int col) const { return columnWidth(col) <= 0; }

    // --- texts and values -------------------------------------------------
    [[nodiscard]] const GridCell& cell(int row, int col) const;
    [[nodiscard]] QString text(int row, int col) const;
    // Numeric cells keep the number in their type's stored form.
    void setText(int row, int col, const QString& text);
    // Keeps the text as it is: an editor writes what is being typed.
    void setRawText(int row, int col, const QString& text);
    [[nodiscard]] QString tag(int row, int col) const;
    void setTag(int row, int col, const QString& tag);
    // The cell's number: 0 for an empty or non-numeric text.
    [[nodiscard]] double value(int row, int col) const;
    void setValue(int row, int col, double value);
    // What the cell shows: formatted numbers, row numbers, button captions.
    [[nodiscard]] QString displayText(int row, int col) const;
    // Empties texts and hidden values of the block; attributes stay.
    void clearTexts(const GridArea& area);
    // Writes rows [from, from + count) of the block into the cells from
    // (row, col) on, moving its texts in (the block keeps empty ones): as
    // setText of each cell (numbers take their stored form), with one change
    // notice for the whole block and cellTextChanged only while something
    // listens to it, so a list of many rows is handed over cheaply. Cells
    // beyond the grid are left out.
    void takeTexts(GridTextBlock& block, int from, int count, int row, int col);

    // Header cells of data rows show the row number while they hold no text.
    void setAutoRowNumbers(bool on);
    [[nodiscard]] bool autoRowNumbers() const { return m_autoRowNumbers; }

    // --- attributes -------------------------------------------------------
    void setCellType(const GridArea& area, const GridCellType& type);
    [[nodiscard]] const GridCellType& cellType(int row, int col) const;
    void setBackColor(const GridArea& area, COLORREF color);
    void setForeColor(const GridArea& area, COLORREF color);
    void setFont(const GridArea& area, const QFont& font);
    void setAlignment(const GridArea& area, GridAlign align);
    void setLocked(const GridArea& area, bool locked);
    // Sets the sides named in `sides` (bits 1 left, 2 right, 4 top, 8 bottom).
    void setBorder(const GridArea& area, int sides, GridBorderSide side);
    void setHeaderColors(COLORREF back, COLORREF fore);

    [[nodiscard]] std::optional<COLORREF> backColor(int row, int col) const;
    [[nodiscard]] std::optional<COLORREF> foreColor(int row, int col) const;
    [[nodiscard]] std::optional<QFont> font(int row, int col) const;
    [[nodiscard]] Qt::Alignment alignment(int row, int col) const;
    [[nodiscard]] bool isLocked(int row, int col) const;
    [[nodiscard]] GridBorders borders(int row, int col) const;
    // Unlocked, of an editable type, not a header, grid not read-only.
    [[nodiscard]] bool isEditable(int row, int col) const;

    void setReadOnly(bool on);
    [[nodiscard]] bool isReadOnly() const { return m_readOnly; }

    // Drop-down items of a combo-list column.
    void setComboItems(int col, const QStringList& items);
    [[nodiscard]] QStringList comboItems(int col) const;

    // --- spans and merges -------------------------------------------------
    void addSpan(const GridSpan& span);
    void removeSpan(int row, int col);
    void clearSpans();
    // Neighbouring cells of equal text shown as one: along a row, or down a
    // column. Mode 2 merges down a column only inside the merged blocks of
    // the column before it.
    void setRowMerge(int row, int mode);
    void setColumnMerge(int col, int mode);
    // Explicit spans and the merges worked out from the current texts.
    [[nodiscard]] std::vector<GridSpan> spans() const;
    // The span holding the cell, or a 1x1 span of the cell itself.
    [[nodiscard]] GridSpan spanAt(int row, int col) const;

    // --- rows as a whole -------------------------------------------------
    // Sorts rows first..last by the column (numbers by value, texts in
    // Chinese collation); rows with an empty key go last either way.
    void sortRows(int col, bool ascending, int first, int last);
    // The last row, from `first` on, holding any text (first - 1 if none).
    [[nodiscard]] int lastFilledRow(int first) const;

    // --- notifications ------------------------------------------------------
    // Sends the gathered dataChanged now.
    void flushChanges();
    // While suspended no dataChanged is sent; resuming sends one.
    void setChangesSuspended(bool on);

    [[nodiscard]] const QFont& fontAt(int index) const { return m_fonts[std::size_t(index)]; }

signals:
    // A text changed, by code or by the user; sent at once.
    void cellTextChanged(int row, int col);
    void rowHeightChanged(int row);
    void defaultRowHeightChanged();
    void columnWidthChanged(int col);
    void frozenChanged();
    void spansChanged();

private:
    using Row = std::vector<GridCell>;

    GridCell& cellRef(int row, int col);
    void touch(int row, int col);
    void touchArea(const GridArea& area);
    void scheduleFlush();
    void applyStyle(const GridArea& area, const GridStyle& value, std::uint16_t bits);
    void setCellStyle(int row, int col, const GridStyle& value, std::uint16_t bits);
    [[nodiscard]] const GridStyle* resolve(int row, int col, GridStyle::Bit bit) const;
    [[nodiscard]] int internType(const GridCellType& type);
    [[nodiscard]] int internFont(const QFont& font);
    [[nodiscard]] int internBorders(const GridBorders& borders);
    void textTouched(int row, int col);
    void mergesTouched();
    void appendRowMerges(std::vector<GridSpan>& out) const;
    void appendColumnMerges(std::vector<GridSpan>& out) const;
    void resizeRows(std::vector<Row>& rows, int cols) const;

    std::vector<Row> m_rows;  // a row's vector stays empty until written
    std::vector<int> m_rowHeights;  // 0: the default height
    std::vector<int> m_colWidths;
    std::vector<GridStyle> m_colStyles;
    std::vector<QStringList> m_comboItems;
    GridStyle m_gridStyle;
    GridStyle m_headerStyle;
    std::vector<GridCellType> m_types;
    std::vector<QFont> m_fonts;
    std::vector<GridBorders> m_borderSets;
    std::vector<GridSpan> m_spans;
    std::vector<int> m_rowMerges;  // per row: merge mode
    std::vector<int> m_colMerges;  // per column: merge mode
    int m_rowCount = 0;
    int m_colCount = 0;
    int m_frozenRows = 0;
    int m_frozenCols = 0;
    int m_frozenBottom = 0;
    int m_defaultRowHeight = 23;
    bool m_autoRowNumbers = false;
    bool m_readOnly = false;

    QRect m_dirty;  // x = column, y = row
    bool m_flushPending = false;
    bool m_mergesDirty = false;
    bool m_suspended = false;
};
