// GridView: what the mouse and the keyboard do.
#include "GridDelegate.h"
#include "GridFigure.h"
#include "GridModel.h"
#include "GridTableView.h"
#include "GridView.h"
#include "VirtualKey.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <vector>

namespace {

// Tells whether a cell reacts as a button: a Button or CheckBox outside the headers that is not
// locked, in a grid that is not read only. Mouse presses, the space bar and the row button keys
// share this test, so a cell that is dead to one is dead to all.
bool IsPressable(const GridModel& m, int row, int col)
{
    const CellKind k = m.cellType(row, col).kind;
    if (k != CellKind::Button && k != CellKind::CheckBox)
        return false;
    return !m.isReadOnly() && !m.isLocked(row, col) && !m.isHeaderCell(row, col);
}

// Gives one button as 1 left, 2 right or 4 middle. No button, another button or several at once
// give 0.
int ButtonCode(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

}  // namespace

void GridView::emitMouse(int kind, GridTableView* pane, QMouseEvent* e)
{
    const QPoint p = pane->viewport()->mapTo(this, e->position().toPoint());
    // Qt names no single button in a move event, so a move reads the held buttons instead, masked
    // to the lowest three bits. With left and right held together the value is 3, which matches no
    // case, so the signal carries 0.
    const int button = kind == 1 ? ButtonCode(Qt::MouseButton(int(e->buttons()) & 7)) : ButtonCode(e->button());
    emit mouseEvent(kind, button, VirtualKey::ShiftState(e->modifiers()), p.x(), p.y());
}

// Finds the column whose right edge lies within 3 pixels of the point, or -1. For a column 2 drawn
// from x 100 to 180, a point at 178 gives 2, while 102 gives column 1, or column 0 when 1 is
// hidden.
int GridView::resizeEdgeAt(GridTableView* pane, QPoint pos) const
{
    if (!m_resizeColumns)
        return -1;
    const int col = pane->columnAt(pos.x());
    if (col < 0)
        return -1;
    const int right = pane->columnViewportPosition(col) + pane->columnWidth(col);
    if (std::abs(pos.x() - right) <= 3)
        return col;
    const int left = pane->columnViewportPosition(col);
    // Near the left edge the column before it is the one to widen.
    if (std::abs(pos.x() - left) <= 3 && col > 0) {
        for (int c = col - 1; c >= 0; --c)
            if (!pane->isColumnHidden(c))
                return c;
    }
    return -1;
}

// Returns true when the press is dealt with here and false to let the view go on with it. The
// mouse signal and the focus come first, so a press on empty space still does both.
bool GridView::onPanePress(GridTableView* pane, QMouseEvent* e)
{
    emitMouse(0, pane, e);
    const QPoint pos = e->position().toPoint();
    const QModelIndex idx = pane->indexAt(pos);
    focusGrid();
    if (!idx.isValid())
        return true;
    const int r = idx.row();
    const int c = idx.column();
    if (e->button() == Qt::RightButton) {
        emit rightClicked(r, c);
        return true;
    }
    if (e->button() != Qt::LeftButton)
        return true;
    if (r < m_model->frozenRows()) {
        const int edge = resizeEdgeAt(pane, pos);
        // A column is being dragged for as long as m_resizeCol is 0 or more; move and release test
        // it before anything else. The edge may belong to the column left of the one pressed.
        if (edge >= 0) {
            m_resizeCol = edge;
            m_resizeStartX = pos.x();
            m_resizeStartWidth = m_model->columnWidth(edge);
            return true;
        }
        emit headerClicked(r, c);
        if (m_sortOnClick && c >= m_model->frozenColumns()) {
            // A click on the column sorted last turns the order round, and another column starts
            // ascending. headerClicked has gone out by now, while cellClicked follows the sort, so
            // its handler sees the rows in their new order.
            m_sortAscending = m_sortColumn == c ? !m_sortAscending : true;
            m_sortColumn = c;
            const int first = m_model->frozenRows();
            m_model->sortRows(c, m_sortAscending, first, m_model->lastFilledRow(first));
        }
        // Header cells report their click on the press. m_clickCell is not set for them, so the
        // release does not report it a second time.
        emit cellClicked(r, c);
        return true;
    }
    // From here on the press counts for the cell that anchorOf gives. The release maps its index
    // in the same way, so pressing and releasing in different parts of one span still match.
    const QModelIndex target = anchorOf(idx);
    const bool moved = target != m_selection->currentIndex();
    // When the move is refused the press ends before m_clickCell is set, so its release raises no
    // cellClicked.
    if (moved && !userMove(target, true))
        return true;
    m_clickCell = QPoint(target.column(), target.row());
    if (IsPressable(*m_model, target.row(), target.column())) {
        pressButton(target.row(), target.column());
        return true;
    }
    // A first click makes the cell current; a click on the current cell
    // goes on to the view, which opens its editor.
    return moved;
}

// Starts a press that stays open until m_pressed is cleared, by the release for the mouse or by
// pressByKey for a key. A column of 0 or more in m_pressed marks a button as held down. All panes
// are repainted, so it does not matter which of them shows the cell.
void GridView::pressButton(int row, int col)
{
    m_pressed = QPoint(col, row);
    emit buttonPressed(row, col);
    for (GridTableView* p : m_panes)
        p->viewport()->update();
}

// Ends whatever the press began, in a fixed order: a column drag, then a held button, then a plain
// click. The first that applies returns, so one release never counts as two of them.
void GridView::onPaneRelease(GridTableView* pane, QMouseEvent* e)
{
    emitMouse(2, pane, e);
    if (m_resizeCol >= 0) {
        m_resizeCol = -1;
        return;
    }
    const QModelIndex idx = anchorOf(pane->indexAt(e->position().toPoint()));
    // The starting cell is taken and cleared before any signal goes out, so it cannot serve a
    // later release.
    const QPoint clicked = m_clickCell;
    m_clickCell = QPoint(-1, -1);
    if (m_pressed.x() >= 0) {
        const QPoint pressed = m_pressed;
        m_pressed = QPoint(-1, -1);
        for (GridTableView* p : m_panes)
            p->viewport()->update();
        // Letting go over another cell drops the press: the box keeps its value, and neither
        // buttonReleased nor cellClicked is raised.
        if (idx.isValid() && QPoint(idx.column(), idx.row()) == pressed) {
            const int r = pressed.y();
            const int c = pressed.x();
            // A box holds its state as text: "1" becomes "0", and anything else, an empty text
            // included, becomes "1". The change comes before the signals, so their handlers read
            // the new state.
            if (m_model->cellType(r, c).kind == CellKind::CheckBox)
                m_model->setText(r, c, m_model->text(r, c) == QStringLiteral("1") ? QStringLiteral("0")
                                                                                   : QStringLiteral("1"));
            emit buttonReleased(r, c);
            emit cellClicked(r, c);
        }
        return;
    }
    // A click needs the left button to go down and come up on the same cell. After a refused move
    // or a header press the stored cell is (-1, -1), which no valid index equals.
    if (e->button() != Qt::LeftButton || !idx.isValid() || QPoint(idx.column(), idx.row()) != clicked)
        return;
    const int r = idx.row();
    const int c = idx.column();
    if (m_model->cellType(r, c).kind == CellKind::Link) {
        QString text = m_model->text(r, c);
        bool cancel = false;
        emit linkClicked(r, c, &text, &cancel);
        // The text is written back whether or not the handler changed it, unless it cancelled.
        // cellClicked follows in either case.
        if (!cancel)
            m_model->setText(r, c, text);
    }
    emit cellClicked(r, c);
}

// Qt sends the second press of a double click here instead of to onPanePress, so moving the
// current cell and pressing buttons are handled here as well. False lets the view go on with the
// event.
bool GridView::onPaneDoubleClick(GridTableView* pane, QMouseEvent* e)
{
    const QModelIndex idx = anchorOf(pane->indexAt(e->position().toPoint()));
    if (!idx.isValid() || e->button() != Qt::LeftButton)
        return true;
    if (idx.row() < m_model->frozenRows()) {
        emit cellDoubleClicked(idx.row(), idx.column());
        return true;
    }
    if (idx != m_selection->currentIndex() && !userMove(idx, true))
        return true;
    if (IsPressable(*m_model, idx.row(), idx.column())) {
        // The second click of a double click presses the button again.
        pressButton(idx.row(), idx.column());
        emit cellDoubleClicked(idx.row(), idx.column());
        return true;
    }
    emit cellDoubleClicked(idx.row(), idx.column());
    return false;
}

void GridView::onPaneMove(GridTableView* pane, QMouseEvent* e)
{
    emitMouse(1, pane, e);
    const QPoint pos = e->position().toPoint();
    if (m_resizeCol >= 0) {
        // The width is always worked out from where the drag began, so rounding or missed moves do
        // not add up. Starting 80 wide at x 200, a pointer at 230 gives 110, and one at 100 would
        // give -20, which is held at 4.
        m_model->setColumnWidth(m_resizeCol, std::max(4, m_resizeStartWidth + pos.x() - m_resizeStartX));
        return;
    }
    const QModelIndex idx = pane->indexAt(pos);
    QCursor cursor = m_look.cellCursor;
    // The resize cursor shows only over header rows, the only place where a press starts a drag.
    if (idx.isValid() && idx.row() < m_model->frozenRows() && resizeEdgeAt(pane, pos) >= 0)
        cursor = QCursor(Qt::SplitHCursor);
    else if (idx.isValid() && m_model->cellType(idx.row(), idx.column()).kind == CellKind::Button)
        cursor = m_look.buttonCursor;
    // The cursor is set only when its shape changes, not on every mouse move.
    if (pane->viewport()->cursor().shape() != cursor.shape())
        pane->viewport()->setCursor(cursor);
}

void GridView::showTextTip(GridTableView* pane, QPoint pos)
{
    const QModelIndex idx = pane->indexAt(pos);
    if (!idx.isValid()) {
        m_tip->hide();
        return;
    }
    const QString text = m_model->displayText(idx.row(), idx.column());
    const QRect rect = pane->visualRect(idx);
    // The room is that of the text area and not of the whole cell, and the font is the cell's own
    // when it has one, so the test below measures what is drawn.
    const int room = GridFigure::TextRect(rect).width();
    const QFont f = m_model->font(idx.row(), idx.column()).value_or(pane->font());
    // A text drawn cut ("…", "###") always tells its whole text; a wide one
    // drawn whole (smaller) when the grid shows tips for wide texts.
    const bool cut = GridFigure::InCell(*m_model, idx.row(), idx.column(), f, room).text != text;
    const bool wide = m_look.textTips && QFontMetrics(f).horizontalAdvance(text) > room;
    if (text.isEmpty() || !(cut || wide)) {
        m_tip->hide();
        return;
    }
    m_tip->setText(text);
    m_tip->adjustSize();
    m_tip->move(pane->viewport()->mapToGlobal(rect.bottomLeft() + QPoint(0, 2)));
    m_tip->show();
}

// --- keys --------------------------------------------------------------------

QModelIndex GridView::nextCell(int key, Qt::KeyboardModifiers mods) const
{
    const int rows = m_model->rowCount();
    const int cols = m_model->columnCount();
    const int firstRow = m_model->frozenRows();
    const int firstCol = m_model->frozenColumns();
    if (rows <= firstRow || cols <= firstCol)
        return {};
    QModelIndex cur = m_selection->currentIndex();
    if (!cur.isValid())
        return m_model->index(firstRow, firstCol);
    const GridSpan span = m_model->spanAt(cur.row(), cur.column());
    auto rowShown = [&](int r) { return m_model->rowHeight(r) > 0; };
    auto colShown = [&](int c) { return !m_model->isColumnHidden(c); };
    // Both steppers test the starting place itself first, skip what is hidden and give -1 once
    // they leave the body. A start already outside the body gives -1 at once.
    auto stepRow = [&](int from, int dir) {
        for (int r = from; r >= firstRow && r < rows; r += dir)
            if (rowShown(r))
                return r;
        return -1;
    };
    auto stepCol = [&](int from, int dir) {
        for (int c = from; c >= firstCol && c < cols; c += dir)
            if (colShown(c))
                return c;
        return -1;
    };
    int r = cur.row();
    int c = cur.column();
    // A page is one row less than the visible rows, so a row of the old page stays in view: rows 5
    // to 14 give 9. It is at least 1, so the key still moves in a very low grid.
    const int pageRows = std::max(1, lastVisibleRow() - firstVisibleRow());
    switch (key) {
    case Qt::Key_Up:
        // Steps start from the edges of the span, not from the current cell. For a span of 3 rows
        // at row 4, Up tries row 3 and Down tries row 7.
        r = stepRow(span.row - 1, -1);
        break;
    case Qt::Key_Down:
        r = stepRow(span.row + span.rows, 1);
        break;
    case Qt::Key_Left:
        c = stepCol(span.col - 1, -1);
        break;
    case Qt::Key_Right:
        // From a frozen column the next column may be frozen too, and stepCol would refuse it.
        // With 2 frozen columns and the current cell in column 0, the search starts at 2 instead
        // of 1.
        c = stepCol(std::max(firstCol, span.col + span.cols), 1);
        break;
    case Qt::Key_Tab:
        c = stepCol(std::max(firstCol, span.col + span.cols), 1);
        // Past the last column Tab goes on to the first shown cell of the next shown row. After
        // the last row r becomes -1 and the current cell is returned, which onPaneKeyPress takes
        // as leaving the grid.
        if (c < 0) {
            r = stepRow(span.row + span.rows, 1);
            c = stepCol(firstCol, 1);
        }
        break;
    case Qt::Key_Backtab:
        c = stepCol(span.col - 1, -1);
        if (c < 0) {
            r = stepRow(span.row - 1, -1);
            c = stepCol(cols - 1, -1);
        }
        break;
    case Qt::Key_Home:
        c = stepCol(firstCol, 1);
        if (mods & Qt::ControlModifier)
            r = stepRow(firstRow, 1);
        break;
    case Qt::Key_End:
        c = stepCol(cols - 1, -1);
        if (mods & Qt::ControlModifier)
            r = stepRow(rows - 1, -1);
        break;
    case Qt::Key_PageUp:
        // The target is held inside the body and then searched back towards the current row, so a
        // hidden row there does not stop the key. With 1 frozen row, row 3 and a page of 9, the
        // search starts at row 1 and goes down.
        r = stepRow(std::max(firstRow, cur.row() - pageRows), 1);
        break;
    case Qt::Key_PageDown:
        r = stepRow(std::min(rows - 1, cur.row() + pageRows), -1);
        break;
    default:
        return cur;
    }
    if (r < 0 || c < 0)
        return cur;
    return anchorOf(m_model->index(r, c));
}

void GridView::setRowActions(int openCol, int deleteCol)
{
    m_openCol = openCol;
    m_deleteCol = deleteCol;
    // showsFocusFrame depends on whether there are row actions, so the cells have to be drawn
    // again.
    for (GridTableView* p : m_panes)
        p->viewport()->update();
}

// Callers pass -1 for a missing row or column, so the range tests must stay ahead of the model
// lookups. Hidden columns and those of zero width do not count, which keeps keys from pressing a
// button nobody sees.
bool GridView::isKeyButton(int row, int col) const
{
    return col >= 0 && col < m_model->columnCount() && row >= m_model->frozenRows() && row < m_model->rowCount() &&
           !m_model->isColumnHidden(col) && m_model->columnWidth(col) > 0 && IsPressable(*m_model, row, col);
}

// Runs a whole press at once. A box still has its old text during buttonPressed and its new one
// during buttonReleased, when the button is already up. Unlike a mouse click it raises no
// cellClicked.
void GridView::pressByKey(int row, int col)
{
    pressButton(row, col);
    if (m_model->cellType(row, col).kind == CellKind::CheckBox)
        m_model->setText(row, col, m_model->text(row, col) == QStringLiteral("1") ? QStringLiteral("0")
                                                                                  : QStringLiteral("1"));
    m_pressed = QPoint(-1, -1);
    for (GridTableView* p : m_panes)
        p->viewport()->update();
    emit buttonReleased(row, col);
}

// Runs ahead of keyPreview, and false passes the key on to the usual handling. A current cell in a
// header row counts as no row, so nothing is pressed.
bool GridView::onRowActionKey(QKeyEvent* e)
{
    if (!hasRowActions() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QModelIndex cur = m_selection->currentIndex();
    const int row = cur.isValid() && cur.row() >= m_model->frozenRows() ? cur.row() : -1;
    const int col = cur.isValid() ? cur.column() : -1;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // With the open button in column 5 and the delete button in 6, Enter on column 6 presses
        // the delete button, and on column 2 the open one.
        const int target = isKeyButton(row, col) ? col : m_openCol;
        if (!isKeyButton(row, target))
            return false;
        pressByKey(row, target);
        return true;
    }
    case Qt::Key_Delete:
        if (!isKeyButton(row, m_deleteCol))
            return false;
        pressByKey(row, m_deleteCol);
        return true;
    default:
        return false;
    }
}

std::vector<int> GridView::rowButtons(int row) const
{
    std::vector<int> stops;
    for (int c = m_model->frozenColumns(); c < m_model->columnCount(); ++c)
        if (isKeyButton(row, c))
            stops.push_back(c);
    return stops;
}

void GridView::onPaneFocusIn(Qt::FocusReason reason)
{
    if (!hasRowActions() || (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason))
        return;
    const QModelIndex cur = m_selection->currentIndex();
    if (!cur.isValid() || cur.row() < m_model->frozenRows())
        return;
    const std::vector<int> stops = rowButtons(cur.row());
    if (reason == Qt::BacktabFocusReason && !stops.empty())
        setCurrentCell(cur.row(), stops.back());
    else if (reason == Qt::TabFocusReason && isKeyButton(cur.row(), cur.column()))
        setCurrentCell(cur.row(), 0);
}

bool GridView::onPaneTab(bool next)
{
    if (!hasRowActions())
        return false;
    const QModelIndex cur = m_selection->currentIndex();
    // Without a current row yet, Tab enters the first one.
    const int row = cur.isValid() && cur.row() >= m_model->frozenRows() ? cur.row() : m_model->frozenRows();
    const int col = cur.isValid() ? cur.column() : -1;
    const std::vector<int> stops = rowButtons(row);
    // With buttons in columns 3 and 5, Tab from column 0 goes to 3, then 5, then out of the grid.
    // Shift+Tab goes from 5 to 3 and then out, and from a cell that is no button it leaves at
    // once.
    const auto at = std::find(stops.begin(), stops.end(), col);
    int target = -1;
    if (at == stops.end()) {
        if (next && !stops.empty())
            target = stops.front();
    } else if (next && at + 1 != stops.end()) {
        target = *(at + 1);
    } else if (!next && at != stops.begin()) {
        target = *(at - 1);
    }
    if (target < 0)
        return false;
    // Within the row: the page's current row stays as it is.
    setCurrentCell(row, target);
    for (GridTableView* p : m_panes)
        p->viewport()->update();
    return true;
}

bool GridView::showsFocusFrame(int row, int col) const
{
    if (!isCurrentCell(row, col) || row < m_model->frozenRows() || !hasGridFocus())
        return false;
    if (!m_look.rowMode && col >= m_model->frozenColumns())
        return true;
    return hasRowActions();
}

// Row buttons come first, then keyPreview, which can stop the key, then keyPressed, and last the
// grid's own action. True keeps the key from the view.
bool GridView::onPaneKeyPress(QKeyEvent* e)
{
    if (onRowActionKey(e))
        return true;
    const int vk = VirtualKey::FromQt(e->key());
    bool consumed = false;
    emit keyPreview(vk, e->modifiers(), &consumed);
    if (consumed)
        return true;
    emit keyPressed(vk, e->modifiers());
    // Read after the signals, because a handler may have moved the current cell.
    const QModelIndex cur = m_selection->currentIndex();
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const QModelIndex target = nextCell(e->key(), e->modifiers());
        if (e->key() == Qt::Key_Tab && target == cur)
            emit leaveGrid();
        userMove(target);
        return true;
    }
    case Qt::Key_Space:
        if (cur.isValid() && IsPressable(*m_model, cur.row(), cur.column())) {
            pressByKey(cur.row(), cur.column());
            return true;
        }
        return false;
    case Qt::Key_Delete:
        // Clears the cell without opening its editor. The key is used up even when the cell may
        // not be edited.
        if (cur.isValid() && m_model->isEditable(cur.row(), cur.column()))
            m_model->setText(cur.row(), cur.column(), QString());
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

void GridView::onPaneKeyRelease(QKeyEvent* e)
{
    emit keyReleased(VirtualKey::FromQt(e->key()), e->modifiers(), false);
}

bool GridView::onPaneInputMethod(QInputMethodEvent* e)
{
    // Text an input method commits with no composition before it (Chinese
    // typed with the composition shown in the input method's own window)
    // opens the editor, but the view hands the text to nobody: it goes into
    // the new editor over the cell's text, as the key that opens an editor
    // does. A composition shown in the cell the view hands on itself.
    if (isEditing() || e->commitString().isEmpty() || !e->preeditString().isEmpty())
        return false;
    if (!startEdit())
        return false;
    // The editor exists only once startEdit has succeeded, so the text is sent after it.
    QCoreApplication::sendEvent(m_delegate->editor(), e);
    return true;
}

// Handles keys while the editor has them. Row buttons are not tried here, so Enter ends the edit
// and Delete stays with the editor, as do Left, Right, Home and End.
bool GridView::onEditorKeyPress(QKeyEvent* e)
{
    const int vk = VirtualKey::FromQt(e->key());
    bool consumed = false;
    emit keyPreview(vk, e->modifiers(), &consumed);
    if (consumed)
        return true;
    emit keyPressed(vk, e->modifiers());
    const bool combo = m_model->cellType(currentRow(), currentColumn()).kind == CellKind::ComboList;
    switch (e->key()) {
    case Qt::Key_Escape:
        endEdit(false);
        focusGrid();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        endEdit(true);
        focusGrid();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // In a combo list Up and Down are left to the editor; in other cells they commit and move
        // on.
        if (combo)
            return false;
        [[fallthrough]];
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // The target is found before the edit ends, so whatever the commit sets off cannot change
        // where the key leads.
        const QModelIndex target = nextCell(e->key(), e->modifiers());
        endEdit(true);
        focusGrid();
        userMove(target);
        return true;
    }
    default:
        return false;
    }
}

void GridView::onEditorKeyRelease(QKeyEvent* e)
{
    emit keyReleased(VirtualKey::FromQt(e->key()), e->modifiers(), true);
}
