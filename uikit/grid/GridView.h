#pragma once
#include "GridLook.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <array>
#include <vector>

class GridDelegate;
class GridModel;
class GridTableView;
class QInputMethodEvent;
class QItemSelectionModel;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QModelIndex;
class QMouseEvent;
class QScrollBar;

// The view of a GridModel: the body and, around it, panes that keep the
// frozen header rows, header columns and bottom rows in view while the body
// scrolls. All panes share the model, the current cell and one delegate.
//
// Only what the user does raises the notifications; moving the current cell
// from code (setCurrentCell) is silent, so a page's handler that moves the
// cell itself does not call itself again.
class GridView : public QWidget {
    Q_OBJECT
public:
    explicit GridView(GridModel* model, QWidget* parent = nullptr);
    ~GridView() override;

    [[nodiscard]] GridModel* model() const { return m_model; }
    [[nodiscard]] const GridLook& look() const { return m_look; }
    void setLook(const GridLook& look);

    // --- current cell ------------------------------------------------------
    [[nodiscard]] int currentRow() const;
    [[nodiscard]] int currentColumn() const;
    void setCurrentCell(int row, int col);
    [[nodiscard]] bool isCurrentCell(int row, int col) const;
    [[nodiscard]] bool isSelectedCell(int row, int col) const;
    [[nodiscard]] bool isPressedCell(int row, int col) const;
    [[nodiscard]] bool hasGridFocus() const;
    void focusGrid();
    // A grid that is only read (a totals row) is taken by a click, not by Tab.
    void setTabStop(bool on);

    // --- editing -------------------------------------------------------------
    [[nodiscard]] bool isEditing() const;
    // Opens the editor of the current cell when it may be edited.
    bool startEdit();
    void endEdit(bool commit = true);
    // Selects text in the editor (opening it first); length -1 up to the end.
    // Text the operator has typed into the open editor is never selected
    // (only the caret moves), so a key typed before a delayed selection of
    // the cell is not replaced by the next one.
    void setEditSelection(int start, int length);
    [[nodiscard]] QLineEdit* lineEditor() const;

    // --- geometry --------------------------------------------------------------
    // The width the vertical scroll bar takes while it is shown.
    [[nodiscard]] int verticalBarWidth() const;
    // The cell's rectangle in this widget (the whole span for a span); empty
    // when the cell is scrolled out of view or hidden.
    [[nodiscard]] QRect cellRect(int row, int col) const;
    // The font a cell's text is drawn in: the cell's own, else its pane's.
    [[nodiscard]] QFont cellFont(int row, int col) const;
    [[nodiscard]] int firstVisibleRow() const;
    [[nodiscard]] int lastVisibleRow() const;
    // The row under a point of this widget, -1 outside the cells.
    [[nodiscard]] int rowAt(QPoint pos) const;
    void scrollToCell(int row, int col);

    // --- behaviour -----------------------------------------------------------
    void setUserResizeColumns(bool on) { m_resizeColumns = on; }
    void setUserResizeRows(bool on) { m_resizeRows = on; }
    // A click on a header cell of a column in `columns` (empty: any) sorts.
    void setSortOnHeaderClick(bool on) { m_sortOnClick = on; }
    void setSortIndicator(int col, bool on);
    void setRedraw(bool on);
    void refresh();

    // --- row buttons by key ------------------------------------------------------
    // A list whose rows carry buttons names the column that opens a row and
    // the one that deletes it (-1 none). Then Enter presses the current
    // row's open button (the current cell's own when that is a button),
    // Delete its delete button (these two come before keyPreview), and Tab
    // and Shift+Tab step through the row's buttons and boxes before the
    // focus goes on out of the grid, so every button a click reaches a key
    // reaches too.
    void setRowActions(int openCol, int deleteCol);
    [[nodiscard]] bool hasRowActions() const { return m_openCol >= 0 || m_deleteCol >= 0; }
    // Whether the cell carries the focus frame: the current cell of a body
    // row while the grid has the focus (in a list with row buttons also a
    // row-header cell or a button of a whole-row grid, so the current row
    // shows).
    [[nodiscard]] bool showsFocusFrame(int row, int col) const;

    // --- called by the panes and the delegate ---------------------------------
    bool onPanePress(GridTableView* pane, QMouseEvent* e);
    void onPaneRelease(GridTableView* pane, QMouseEvent* e);
    bool onPaneDoubleClick(GridTableView* pane, QMouseEvent* e);
    void onPaneMove(GridTableView* pane, QMouseEvent* e);
    bool onPaneKeyPress(QKeyEvent* e);
    void onPaneKeyRelease(QKeyEvent* e);
    bool onPaneInputMethod(QInputMethodEvent* e);
    // Tab (next) or Shift+Tab on the body: true when it moved to another
    // button of the current row, false to let the focus go on.
    bool onPaneTab(bool next);
    // Tab into a list with row buttons starts on the row, Shift+Tab on its
    // last button, so the buttons are walked in order either way.
    void onPaneFocusIn(Qt::FocusReason reason);
    bool onEditorKeyPress(QKeyEvent* e);
    void onEditorKeyRelease(QKeyEvent* e);
    void onEditorOpened(int row, int col);
    void onEditorClosed(int row, int col);
    void onComboChosen(int row, int col);
    void showTextTip(GridTableView* pane, QPoint pos);
    [[nodiscard]] QModelIndex nextCell(int key, Qt::KeyboardModifiers mods) const;

signals:
    void cellClicked(int row, int col);
    void cellDoubleClicked(int row, int col);
    void rightClicked(int row, int col);
    void headerClicked(int row, int col);
    // Before the user leaves a cell; setting *cancel keeps it.
    void leaveCell(int row, int col, int newRow, int newCol, bool* cancel);
    // After the user moved the current cell (mouse or keys).
    void activeCellMoved(int row, int col, int oldRow, int oldCol, bool byMouse);
    // Every key the grid gets, before it acts; *consumed stops it.
    void keyPreview(int vk, Qt::KeyboardModifiers mods, bool* consumed);
    void keyPressed(int vk, Qt::KeyboardModifiers mods);
    void keyReleased(int vk, Qt::KeyboardModifiers mods, bool editing);
    void scrolled();
    void buttonPressed(int row, int col);
    void buttonReleased(int row, int col);
    // A link cell was clicked; the handler may change *text, or cancel.
    void linkClicked(int row, int col, QString* text, bool* cancel);
    void comboChosen(int row, int col);
    void editStarted(int row, int col);
    void editEnded(int row, int col);
    // kind 0 press, 1 move, 2 release; button 1 left, 2 right; x, y in this widget.
    void mouseEvent(int kind, int button, int shift, int x, int y);
    void leaveGrid();

private:
    enum Pane { Corner, Top, Left, Body, BottomLeft, Bottom, PaneCount };

    void applyLook();
    void applyGeometry();
    void applyRowHeight(int row);
    void applyColumnWidth(int col);
    void applyHiddenRows();
    void applySpans();
    void layoutPanes();
    void syncScrollBars();
    [[nodiscard]] bool cellsFitWithoutBars() const;
    bool userMove(const QModelIndex& target, bool byMouse = false);
    void pressButton(int row, int col);
    // A press and release by key, as a click on the cell.
    void pressByKey(int row, int col);
    [[nodiscard]] bool isKeyButton(int row, int col) const;
    // The columns of the row's buttons and boxes a key reaches, in order.
    [[nodiscard]] std::vector<int> rowButtons(int row) const;
    bool onRowActionKey(QKeyEvent* e);
    void emitMouse(int kind, GridTableView* pane, QMouseEvent* e);
    [[nodiscard]] QModelIndex anchorOf(const QModelIndex& index) const;
    [[nodiscard]] GridTableView* paneOf(int row, int col) const;
    [[nodiscard]] int resizeEdgeAt(GridTableView* pane, QPoint pos) const;

    GridModel* m_model;
    GridLook m_look;
    GridDelegate* m_delegate;
    QItemSelectionModel* m_selection;
    std::array<GridTableView*, PaneCount> m_panes{};
    QScrollBar* m_vbar;
    QScrollBar* m_hbar;
    QLabel* m_tip;
    std::vector<int> m_frozenHidden;  // body rows hidden for being frozen
    QPoint m_pressed{-1, -1};         // (col, row) of a button held down
    QPoint m_clickCell{-1, -1};       // (col, row) where the left press began
    int m_openCol = -1;    // row buttons by key
    int m_deleteCol = -1;
    int m_resizeCol = -1;
    int m_resizeStartX = 0;
    int m_resizeStartWidth = 0;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    std::vector<bool> m_sortIndicators;
    bool m_resizeColumns = true;
    bool m_resizeRows = true;
    bool m_sortOnClick = false;
    bool m_redraw = true;
    bool m_spansPending = false;  // spans changed while redraw was off
};
