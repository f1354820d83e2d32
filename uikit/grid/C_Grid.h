#pragma once
#include "C_GridCell.h"
#include "C_GridColumn.h"
#include "C_GridRange.h"
#include "GridModel.h"
#include "GridView.h"

#include <QWidget>
#include <vector>

// The C_Grid control of the clothing, product and address-book pages: a
// GridModel with its GridView in the control's own coordinates: rows and
// columns count from 0 and include the fixed header rows (and the fixed
// column 0). Cells, columns and ranges are reached through small handles
// (Cell, Column, Range), as the pages do through the control's objects.
// The control's events are the signals below (numbers in GridNotify.h).
class C_Grid : public QWidget {
    Q_OBJECT
public:
    explicit C_Grid(QWidget* parent = nullptr);
    ~C_Grid() override;

    [[nodiscard]] GridModel& model() { return m_model; }
    [[nodiscard]] const GridModel& model() const { return m_model; }
    [[nodiscard]] GridView& view() { return *m_view; }
    [[nodiscard]] const GridView& view() const { return *m_view; }

    // --- the grid ---------------------------------------------------------
    void SetCols(int cols);
    [[nodiscard]] int GetCols() const { return m_model.columnCount(); }
    void SetRows(int rows);
    [[nodiscard]] int GetRows() const { return m_model.rowCount(); }
    void SetFixedRows(int rows);
    [[nodiscard]] int GetFixedRows() const { return m_model.frozenRows(); }
    void SetFixedCols(int cols);
    // The last rows stay in view (a totals row).
    void SetFrozenBottomRows(int rows);
    void SetDefaultRowHeight(int px);
    void SetRowHeight(int row, int px);
    [[nodiscard]] int GetRowHeight(int row) const { return m_model.rowHeight(row); }
    // Inserts count empty rows before `row` (at the end when past it).
    void InsertRows(int row, int count);
    void RemoveRow(int row);
    [[nodiscard]] int ActiveRow() const { return m_view->currentRow(); }
    [[nodiscard]] int ActiveCol() const { return m_view->currentColumn(); }
    [[nodiscard]] int TopRow() const { return m_view->firstVisibleRow(); }
    [[nodiscard]] int BottomRow() const { return m_view->lastVisibleRow(); }
    // The caret in the cell being edited; setting it opens the editor.
    [[nodiscard]] int SelStart() const;
    [[nodiscard]] int SelLength() const;
    void SetSelection(int start, int length);
    void SetReadOnly(bool on);
    [[nodiscard]] bool GetReadOnly() const { return m_model.isReadOnly(); }
    void SetRedraw(bool on);
    void Refresh();
    // Ends the edit in progress and raises LeaveCell for the current cell
    // (new cell = the same), so its checks run before the rows are read.
    void CommitEdit();

    // --- look ----------------------------------------------------------------
    void SetFixedBackColor(COLORREF color);
    void SetFixedSelBackColor(COLORREF color);
    void SetTextColor(COLORREF color);
    void SetBackColor(COLORREF color);
    void SetBorderColor(COLORREF color);
    void SetGridLineColor(COLORREF color);

    // --- handles -------------------------------------------------------------
    [[nodiscard]] C_GridCell Cell(int row, int col) { return C_GridCell(this, row, col); }
    [[nodiscard]] C_GridColumn Column(int col) { return C_GridColumn(this, col); }
    [[nodiscard]] C_GridRange Range(int row1, int col1, int row2, int col2)
    {
        return C_GridRange(this, row1, col1, row2, col2);
    }

    // The model's alignment for one of the control's alignment codes.
    [[nodiscard]] static GridAlign alignFromCode(int code);

    // The column settings behind Column(); kept per column.
    // The column's type; null for a column the grid does not have.
    [[nodiscard]] GridCellType* columnType(int col);
    void applyColumnType(int col);

signals:
    void CellAction(int row, int col);
    void EditStarted();
    void ComboChosen(int col);
    void DblClick();
    void RowEntered(int row);
    void KeyEvent(int key, int shift);
    // Every key before the grid acts on it; *consumed keeps it from the grid.
    void KeyPreview(int key, int shift, bool* consumed);
    void LeaveCell(int row, int col, int newRow, int newCol, bool* cancel);
    void MouseDown(int button, int shift, int x, int y);
    void MouseMove(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);
    void CellEntered(int row, int col);
    void LinkClicked(int row, int col, QString* text, bool* cancel);
    void EditEnded();
    void TextChanged(int row, int col);

private:
    void typeNewRows(int row, int count);

    GridModel m_model;
    GridView* m_view;
    std::vector<GridCellType> m_colTypes;
};
