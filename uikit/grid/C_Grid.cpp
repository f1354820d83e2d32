/*
 * Puts a model and its view behind one widget whose row and column numbers are the model's own, so
 * nothing is converted on the way. Setters write to the model or the view, and the signals of both
 * are passed on with their arguments trimmed or reordered for the listeners. Column types are kept
 * here as well as in the model: a change is made in m_colTypes first and then applied to the
 * column, and the stored type also serves rows added later.
 */
#include "C_Grid.h"

#include "GridNotify.h"
#include "VirtualKey.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

C_Grid::C_Grid(QWidget* parent)
    : QWidget(parent)
    , m_view(new GridView(&m_model, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFocusProxy(m_view);
    m_model.setFrozenRows(1);
    m_model.setFrozenColumns(1);
    m_model.setDefaultRowHeight(25);

    GridView* v = m_view;
    // Clicks and double clicks on the fixed rows stop here; the other signals are passed on
    // without this test.
    const auto body = [this](int row) { return row >= m_model.frozenRows(); };
    connect(v, &GridView::cellClicked, this, [this, body](int r, int c) {
        if (body(r))
            emit CellAction(r, c);
    });
    connect(v, &GridView::editStarted, this, [this](int, int) { emit EditStarted(); });
    connect(v, &GridView::comboChosen, this, [this](int, int c) { emit ComboChosen(c); });
    connect(v, &GridView::cellDoubleClicked, this, [this, body](int r, int) {
        if (body(r))
            emit DblClick();
    });
    // RowEntered comes before CellEntered and only when the row differs, so a move from column 2
    // to column 3 of one row raises CellEntered alone.
    connect(v, &GridView::activeCellMoved, this, [this](int r, int c, int oldRow, int, bool) {
        if (r != oldRow)
            emit RowEntered(r);
        emit CellEntered(r, c);
    });
    connect(v, &GridView::keyPreview, this, [this](int vk, Qt::KeyboardModifiers mods, bool* consumed) {
        emit KeyPreview(vk, VirtualKey::ShiftState(mods), consumed);
    });
    connect(v, &GridView::keyReleased, this, [this](int vk, Qt::KeyboardModifiers mods, bool) {
        emit KeyEvent(vk, VirtualKey::ShiftState(mods));
    });
    connect(v, &GridView::leaveCell, this, &C_Grid::LeaveCell);
    // The position arrives in the view's pixels and is mapped to this widget's, the same origin
    // that C_GridCell::Left and Top use.
    connect(v, &GridView::mouseEvent, this, [this](int kind, int button, int shift, int x, int y) {
        const QPoint p = m_view->mapTo(this, QPoint(x, y));
        if (kind == 0)
            emit MouseDown(button, shift, p.x(), p.y());
        else if (kind == 1)
            emit MouseMove(button, shift, p.x(), p.y());
        else
            emit MouseUp(button, shift, p.x(), p.y());
    });
    connect(v, &GridView::linkClicked, this, &C_Grid::LinkClicked);
    connect(v, &GridView::editEnded, this, [this](int, int) { emit EditEnded(); });
    connect(&m_model, &GridModel::cellTextChanged, this, &C_Grid::TextChanged);
}

C_Grid::~C_Grid()
{
    // Must happen here: the base class would delete the child view only after the member m_model
    // is gone, and the view holds a pointer to that model.
    delete m_view;
}

GridAlign C_Grid::alignFromCode(int code)
{
    switch (code) {
    case CGridArg::kAlignCenter:
        return AlignCenter;
    case CGridArg::kAlignRight:
        return AlignRight;
    default:
        return AlignLeft;
    }
}

// Growing from 3 to 5 columns gives columns 3 and 4 the width 64 and a plain edit type, while 0 to
// 2 keep theirs. Shrinking drops the stored types, so a column added again starts as plain edit.
void C_Grid::SetCols(int cols)
{
    const int before = m_model.columnCount();
    m_model.setColumnCount(cols);
    GridCellType text;
    text.kind = CellKind::Edit;
    m_colTypes.resize(std::size_t(std::max(0, cols)), text);
    for (int c = before; c < m_model.columnCount(); ++c) {
        m_model.setColumnWidth(c, 64);
        applyColumnType(c);
    }
}

// Going from 5 to 8 rows types 3 rows from row 5. Shrinking gives a negative count, which
// typeNewRows ignores.
void C_Grid::SetRows(int rows)
{
    const int before = m_model.rowCount();
    m_model.setRowCount(rows);
    typeNewRows(before, m_model.rowCount() - before);
}

void C_Grid::typeNewRows(int row, int count)
{
    // A cell of the fixed column takes the header look unless it has a type
    // of its own; new rows get the column's type as the first rows did.
    if (count <= 0)
        return;
    // There may be fewer stored types than fixed columns, for instance before SetCols has run, and
    // the smaller number keeps the index inside m_colTypes.
    const int fixed = std::min(m_model.frozenColumns(), int(m_colTypes.size()));
    for (int c = 0; c < fixed; ++c)
        m_model.setCellType(GridArea::block(row, c, row + count - 1, c), m_colTypes[std::size_t(c)]);
}

void C_Grid::SetFixedRows(int rows)
{
    m_model.setFrozenRows(rows);
}

void C_Grid::SetFixedCols(int cols)
{
    m_model.setFrozenColumns(cols);
}

void C_Grid::SetFrozenBottomRows(int rows)
{
    m_model.setFrozenBottomRows(rows);
}

void C_Grid::SetDefaultRowHeight(int px)
{
    m_model.setDefaultRowHeight(px);
}

void C_Grid::SetRowHeight(int row, int px)
{
    m_model.setRowHeight(row, px);
}

// The clamped position serves both steps: row 12 in a grid of 10 rows inserts at 10, and the types
// go to the rows really added.
void C_Grid::InsertRows(int row, int count)
{
    const int at = std::min(row, m_model.rowCount());
    m_model.insertRowsAt(at, count);
    typeNewRows(at, count);
}

void C_Grid::RemoveRow(int row)
{
    m_model.removeRowsAt(row, 1);
}

int C_Grid::SelStart() const
{
    const QLineEdit* line = m_view->lineEditor();
    if (!line)
        return 0;
    // QLineEdit reports -1 as the selection start when nothing is selected, so the caret position
    // stands in for it.
    return line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
}

int C_Grid::SelLength() const
{
    const QLineEdit* line = m_view->lineEditor();
    return line ? int(line->selectedText().size()) : 0;
}

// The line editor is fetched after the view call, since that call may have opened it. With length
// 0 the caret is placed by hand and kept inside the text: start 9 in a text of 4 characters gives
// 4.
void C_Grid::SetSelection(int start, int length)
{
    m_view->setEditSelection(start, length);
    if (QLineEdit* line = m_view->lineEditor(); line && length == 0)
        line->setCursorPosition(std::clamp(start, 0, int(line->text().size())));
}

void C_Grid::SetReadOnly(bool on)
{
    // The open editor is closed before the model turns read-only, so that no edit is left in
    // progress on a locked grid.
    if (on)
        m_view->endEdit(true);
    m_model.setReadOnly(on);
}

void C_Grid::SetRedraw(bool on)
{
    m_view->setRedraw(on);
}

void C_Grid::Refresh()
{
    m_view->refresh();
}

// Without a current cell no LeaveCell is raised. Listeners may write to cancel, so it needs a real
// variable, but the edit has already ended and the answer is not read.
void C_Grid::CommitEdit()
{
    m_view->endEdit(true);
    const int r = m_view->currentRow();
    const int c = m_view->currentColumn();
    if (r < 0)
        return;
    bool cancel = false;
    emit LeaveCell(r, c, r, c, &cancel);
}

// This and the other colour setters copy the whole look, change their fields and set it again,
// which keeps the colours set before.
void C_Grid::SetFixedBackColor(COLORREF color)
{
    GridLook look = m_view->look();
    look.headerBack = color;
    m_view->setLook(look);
}

void C_Grid::SetFixedSelBackColor(COLORREF color)
{
    GridLook look = m_view->look();
    look.selBack = color;
    m_view->setLook(look);
}

void C_Grid::SetTextColor(COLORREF color)
{
    GridLook look = m_view->look();
    look.cellText = color;
    look.headerText = color;
    look.selText = color;
    m_view->setLook(look);
}

void C_Grid::SetBackColor(COLORREF color)
{
    GridLook look = m_view->look();
    look.cellBack = color;
    look.grayArea = color;
    m_view->setLook(look);
}

// Changes the line colour of the header; the lines between cells belong to SetGridLineColor.
void C_Grid::SetBorderColor(COLORREF color)
{
    GridLook look = m_view->look();
    look.headerLine = color;
    m_view->setLook(look);
}

void C_Grid::SetGridLineColor(COLORREF color)
{
    GridLook look = m_view->look();
    look.gridLine = color;
    m_view->setLook(look);
}

// The pointer goes into m_colTypes, so it must not be kept across SetCols, which may move the
// elements. A change made through it reaches the cells only with applyColumnType.
GridCellType* C_Grid::columnType(int col)
{
    if (col < 0 || std::size_t(col) >= m_colTypes.size())
        return nullptr;
    return &m_colTypes[std::size_t(col)];
}

void C_Grid::applyColumnType(int col)
{
    if (col >= 0 && std::size_t(col) < m_colTypes.size())
        m_model.setCellType(GridArea::column(col), m_colTypes[std::size_t(col)]);
}
