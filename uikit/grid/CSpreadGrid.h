#pragma once
#include "GridModel.h"
#include "GridView.h"

#include <QWidget>

// The Spread grid control of the pages: a GridModel with its GridView in
// the control's coordinates. Rows and columns count from 1; row 0 is the
// column header and column 0 the row header (row numbers unless a text is
// set). The pages drive it through the SS functions of SpreadApi.h and get
// its notifications as the signals below (numbers in GridNotify.h).
//
// A grid that is never shown works as well (the pages' export copies).
class CSpreadGrid : public QWidget {
    Q_OBJECT
public:
    explicit CSpreadGrid(QWidget* parent = nullptr);
    ~CSpreadGrid() override;

    [[nodiscard]] GridModel& model() { return m_model; }
    [[nodiscard]] const GridModel& model() const { return m_model; }
    [[nodiscard]] GridView& view() { return *m_view; }
    [[nodiscard]] const GridView& view() const { return *m_view; }

    // Control coordinates <-> model coordinates. -1 (all) maps to -1; an
    // address outside the grid maps to -2.
    [[nodiscard]] int modelRow(int row) const;
    [[nodiscard]] int spreadRow(int modelRow) const;
    [[nodiscard]] int headerRowCount() const { return m_model.frozenRows(); }
    [[nodiscard]] bool headerShown() const { return m_headerShown; }
    void setHeaderRows(int rows);

    // The area that (col, row) and (col2, row2) stand for, -1 meaning all.
    [[nodiscard]] GridArea area(int col, int row) const;
    [[nodiscard]] GridArea area(int col, int row, int col2, int row2) const;

    // Properties kept for the SS functions.
    int userColAction = 0;
    bool boolProperty[64] = {};

signals:
    void DblClick(int col, int row);
    void LeaveCell(int col, int row, int newCol, int newRow, bool* cancel);
    void Click(int col, int row);  // a click, or the active cell moved by keys
    void RightClick(int col, int row);
    void KeyDown(int vk);
    void KeyUp(int vk);  // only while a cell is being edited
    // Every key before the grid acts on it; *consumed keeps it from the grid.
    void KeyPreview(int vk, Qt::KeyboardModifiers mods, bool* consumed);
    void Scrolled();
    void ButtonDown(int col, int row);
    void ButtonUp(int col, int row);
    void LeaveGrid();

private:
    GridModel m_model;
    GridView* m_view;
    bool m_headerShown = true;
    int m_headerHeight = 0;  // of the hidden header rows, for showing them again
};
