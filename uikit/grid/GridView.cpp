/*
 * Shows one model in six table views, three rows of two, so that frozen rows and columns stay in
 * place while the body scrolls. The panes share one selection model and one delegate, which gives
 * the control a single current cell. The model's signals lead to the apply functions, which copy
 * heights, widths, hidden rows and spans into the panes, and to layoutPanes, which sizes the
 * frozen ones. The body leads in scrolling: the other panes and the two visible bars follow it.
 * Moves by the user go through userMove, which asks the page first; code calls setCurrentCell
 * directly.
 */
#include "GridView.h"

#include "GridDelegate.h"
#include "GridModel.h"
#include "GridTableView.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

GridView::GridView(GridModel* model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_delegate(new GridDelegate(this))
    , m_selection(new QItemSelectionModel(model, this))
    , m_vbar(new QScrollBar(Qt::Vertical, this))
    , m_hbar(new QScrollBar(Qt::Horizontal, this))
    , m_tip(new QLabel(this, Qt::ToolTip))
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < PaneCount; ++i) {
        const bool body = i == Body;
        auto* pane = new GridTableView(this, body, this);
        m_panes[std::size_t(i)] = pane;
        // setModel gives a pane a selection model of its own, so the shared one has to be set
        // after it.
        pane->setModel(model);
        pane->setSelectionModel(m_selection);
        pane->setItemDelegate(m_delegate);
        pane->horizontalHeader()->hide();
        pane->verticalHeader()->hide();
        for (QHeaderView* h : {pane->horizontalHeader(), pane->verticalHeader()}) {
            h->setMinimumSectionSize(1);
            h->setSectionResizeMode(QHeaderView::Fixed);
        }
        pane->setShowGrid(false);
        pane->setWordWrap(false);
        pane->setFrameShape(QFrame::NoFrame);
        pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Vertical scroll values are therefore whole rows and horizontal ones pixels;
        // syncScrollBars copies them between panes and bars unchanged.
        pane->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        pane->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        pane->setSelectionMode(QAbstractItemView::SingleSelection);
        pane->setSelectionBehavior(QAbstractItemView::SelectItems);
        pane->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                              | QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
        pane->setMouseTracking(true);
        pane->setTabKeyNavigation(false);
        pane->setAutoScroll(body);
        if (!body) {
            pane->setFocusPolicy(Qt::NoFocus);
        }
    }
    // Every pane listens to the shared delegate; an editor's commit and
    // close go to the pane that opened it, never to the other five (which
    // would each refuse an editor that is not theirs).
    for (GridTableView* pane : m_panes) {
        // setItemDelegate made these connections, so they can be cut only after it has run.
        disconnect(m_delegate, &QAbstractItemDelegate::commitData, pane, nullptr);
        disconnect(m_delegate, &QAbstractItemDelegate::closeEditor, pane, nullptr);
    }
    connect(m_delegate, &QAbstractItemDelegate::commitData, this, [this](QWidget* editor) {
        for (GridTableView* pane : m_panes)
            if (pane->ownsEditor(editor))
                pane->commitEditor(editor);
    });
    connect(m_delegate, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
                for (GridTableView* pane : m_panes)
                    if (pane->ownsEditor(editor)) {
                        pane->closeOwnEditor(editor, hint);
                        return;
                    }
            });
    GridTableView* body = m_panes[Body];
    body->setFocusPolicy(Qt::StrongFocus);
    // A frozen pane passes focus and wheel to the body, so keys are handled in one place and the
    // rows scroll whichever pane the pointer is over.
    for (int i = 0; i < PaneCount; ++i)
        if (i != Body) {
            m_panes[std::size_t(i)]->setFocusProxy(body);
            m_panes[std::size_t(i)]->setWheelTarget(body->viewport());
        }
    setFocusProxy(body);

    layout->addWidget(m_panes[Corner], 0, 0);
    layout->addWidget(m_panes[Top], 0, 1);
    layout->addWidget(m_panes[Left], 1, 0);
    layout->addWidget(body, 1, 1);
    layout->addWidget(m_panes[BottomLeft], 2, 0);
    layout->addWidget(m_panes[Bottom], 2, 1);
    layout->addWidget(m_vbar, 0, 2, 3, 1);
    layout->addWidget(m_hbar, 3, 0, 1, 2);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(1, 1);

    syncScrollBars();

    connect(model, &GridModel::rowHeightChanged, this, [this](int row) {
        applyRowHeight(row);
        layoutPanes();
    });
    connect(model, &GridModel::defaultRowHeightChanged, this, [this] { applyGeometry(); });
    connect(model, &GridModel::columnWidthChanged, this, [this](int col) {
        applyColumnWidth(col);
        layoutPanes();
    });
    connect(model, &GridModel::frozenChanged, this, [this] { applyGeometry(); });
    connect(model, &GridModel::spansChanged, this, [this] { applySpans(); });
    // The panes connected to the model in setModel, earlier than this, and Qt calls slots in order
    // of connection: their headers have the new sections by the time applyGeometry sizes them.
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { applyGeometry(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { applyGeometry(); });
    connect(model, &QAbstractItemModel::columnsInserted, this, [this] { applyGeometry(); });
    connect(model, &QAbstractItemModel::columnsRemoved, this, [this] { applyGeometry(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { applyGeometry(); });
    connect(m_selection, &QItemSelectionModel::currentChanged, this, [this] {
        // Row mode paints a whole row; the current frame moves too.
        for (GridTableView* p : m_panes)
            p->viewport()->update();
    });

    m_tip->hide();
    applyLook();
    applyGeometry();
}

GridView::~GridView() = default;

void GridView::setLook(const GridLook& look)
{
    m_look = look;
    applyLook();
}

namespace {
// A style sheet is set only when it changes: setting one re-polishes the
// widget, and the pages set their look again on every fill.
void setSheet(QWidget* w, const QString& sheet)
{
    if (w->styleSheet() != sheet)
        w->setStyleSheet(sheet);
}
}  // namespace

int GridView::verticalBarWidth() const { return m_vbar->sizeHint().width(); }

// Colours go into style sheets, while isSelectedCell reads the row mode from m_look when asked, so
// the viewports are repainted even when no sheet has changed.
void GridView::applyLook()
{
    const QString gray = SkinColor::ToQColor(m_look.grayArea).name();
    for (GridTableView* p : m_panes) {
        setSheet(p, QStringLiteral("QTableView { background: %1; border: none; }").arg(gray));
        p->viewport()->setCursor(m_look.cellCursor);
        p->viewport()->update();
    }
    const QString bars = GridScrollBarStyleSheet(m_look);
    setSheet(m_vbar, bars);
    setSheet(m_hbar, bars);
    setSheet(m_tip, QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %3; padding: 2px; }")
                        .arg(SkinColor::ToQColor(m_look.tipBack).name(), SkinColor::ToQColor(m_look.tipText).name(),
                             SkinColor::ToQColor(m_look.headerLine).name()));
}

// --- geometry of the panes --------------------------------------------------

void GridView::applyGeometry()
{
    // The order matters: sizes first, then the frozen rows hidden, then the spans, and layoutPanes
    // last. Setting the default resizes the visible sections at once, so applyRowHeight is needed
    // just for rows of another height.
    const int def = m_model->defaultRowHeight();
    const int rows = m_model->rowCount();
    const int cols = m_model->columnCount();
    for (GridTableView* p : m_panes)
        p->verticalHeader()->setDefaultSectionSize(def);
    for (int r = 0; r < rows; ++r)
        if (m_model->rowHeight(r) != def)
            applyRowHeight(r);
    for (int c = 0; c < cols; ++c)
        applyColumnWidth(c);
    applyHiddenRows();
    applySpans();
    layoutPanes();
    // A grid that has data cells but no current one gets the first cell outside the frozen part:
    // with 1 frozen row and 2 frozen columns that is row 1, column 2.
    if (!m_selection->currentIndex().isValid() && rows > m_model->frozenRows() && cols > m_model->frozenColumns())
        setCurrentCell(m_model->frozenRows(), m_model->frozenColumns());
}

// A height of 0 or less hides the row in all panes. Otherwise it is shown again, except that body
// and left keep a frozen row hidden, because the top or bottom panes show it; m_frozenHidden,
// filled by applyHiddenRows, says which rows those are.
void GridView::applyRowHeight(int row)
{
    const int h = m_model->rowHeight(row);
    const bool frozenHidden = std::find(m_frozenHidden.begin(), m_frozenHidden.end(), row) != m_frozenHidden.end();
    for (int i = 0; i < PaneCount; ++i) {
        GridTableView* p = m_panes[std::size_t(i)];
        const bool paneHidesFrozen = (i == Body || i == Left) && frozenHidden;
        if (h <= 0) {
            p->setRowHidden(row, true);
            continue;
        }
        if (!paneHidesFrozen && p->isRowHidden(row))
            p->setRowHidden(row, false);
        p->verticalHeader()->resizeSection(row, h);
    }
}

// The top, body and bottom panes hide the frozen columns. The corner, left and bottom-left panes
// keep the scrolling columns too and are cut off after the frozen ones by the width layoutPanes
// gives them.
void GridView::applyColumnWidth(int col)
{
    const int w = m_model->columnWidth(col);
    const bool frozen = col < m_model->frozenColumns();
    for (int i = 0; i < PaneCount; ++i) {
        GridTableView* p = m_panes[std::size_t(i)];
        const bool scrolling = i == Top || i == Body || i == Bottom;
        const bool hide = w <= 0 || (scrolling && frozen);
        p->setColumnHidden(col, hide);
        if (w > 0)
            p->horizontalHeader()->resizeSection(col, w);
    }
}

// The rows hidden last time come back first, since the frozen counts or the row count may have
// changed; a row of height 0 stays hidden and an index past the end is skipped.
void GridView::applyHiddenRows()
{
    GridTableView* body = m_panes[Body];
    GridTableView* left = m_panes[Left];
    const int rows = m_model->rowCount();
    for (int r : m_frozenHidden)
        if (r < rows && m_model->rowHeight(r) > 0) {
            body->setRowHidden(r, false);
            left->setRowHidden(r, false);
        }
    m_frozenHidden.clear();
    const int top = std::min(m_model->frozenRows(), rows);
    // The maximum keeps the two ranges apart: 3 rows with 2 frozen above and 2 below give top 2
    // and bottomStart 2, so row 1 is listed once, as a top row.
    const int bottomStart = std::max(top, rows - m_model->frozenBottomRows());
    for (int r = 0; r < top; ++r)
        m_frozenHidden.push_back(r);
    for (int r = bottomStart; r < rows; ++r)
        m_frozenHidden.push_back(r);
    for (int r : m_frozenHidden) {
        body->setRowHidden(r, true);
        left->setRowHidden(r, true);
    }
}

void GridView::applySpans()
{
    // A fill with redraw off adds many spans: they are laid on once, when
    // redraw comes back.
    if (!m_redraw) {
        m_spansPending = true;
        return;
    }
    m_spansPending = false;
    const std::vector<GridSpan> spans = m_model->spans();
    for (GridTableView* p : m_panes) {
        p->clearSpans();
        for (const GridSpan& s : spans)
            p->setSpan(s.row, s.col, s.rows, s.cols);
    }
}

void GridView::layoutPanes()
{
    const int rows = m_model->rowCount();
    int topH = 0;
    for (int r = 0; r < std::min(m_model->frozenRows(), rows); ++r)
        topH += m_model->rowHeight(r);
    int bottomH = 0;
    for (int r = std::max(m_model->frozenRows(), rows - m_model->frozenBottomRows()); r < rows; ++r)
        bottomH += m_model->rowHeight(r);
    int leftW = 0;
    for (int c = 0; c < std::min(m_model->frozenColumns(), m_model->columnCount()); ++c)
        leftW += m_model->columnWidth(c);
    // A negative size leaves that direction to the layout, a zero one hides the pane: without
    // frozen columns leftW is 0, and corner, left and bottom-left vanish.
    auto place = [](GridTableView* p, int w, int h) {
        if (w >= 0)
            p->setFixedWidth(w);
        if (h >= 0)
            p->setFixedHeight(h);
        p->setVisible(w != 0 && h != 0);
    };
    place(m_panes[Corner], leftW, topH);
    place(m_panes[Top], -1, topH);
    place(m_panes[Left], leftW, -1);
    place(m_panes[BottomLeft], leftW, bottomH);
    place(m_panes[Bottom], -1, bottomH);
    m_panes[Top]->setVisible(topH > 0);
    m_panes[Bottom]->setVisible(bottomH > 0);
    m_panes[Left]->setVisible(leftW > 0);
    // The frozen bottom rows are the last rows: keep that pane at its end.
    for (GridTableView* p : {m_panes[Bottom], m_panes[BottomLeft]})
        p->verticalScrollBar()->setValue(p->verticalScrollBar()->maximum());
}

// A bar takes room only when the cells do not fit the whole control. Shown
// while the control was small, the two bars would otherwise keep each other
// up: the vertical one narrows the body so the columns need the horizontal
// one, which lowers the body so the rows still need the vertical one.
bool GridView::cellsFitWithoutBars() const
{
    // The sums are held against the whole control, bars included, and stop once they pass it: at a
    // height of 300 with rows of 30 the loop ends after the eleventh row, however long the list.
    int w = 0;
    for (int c = 0; c < m_model->columnCount() && w <= width(); ++c)
        w += m_model->columnWidth(c);
    int h = 0;
    for (int r = 0; r < m_model->rowCount() && h <= height(); ++r)
        h += m_model->rowHeight(r);
    return w <= width() && h <= height();
}

// Ties three sets of bars together: the body's own hidden ones, the two the user sees and those of
// the frozen panes. A move of a visible bar sets the body's, whose valueChanged updates the rest.
// The circle ends because a QScrollBar emits valueChanged only when its value really changes.
void GridView::syncScrollBars()
{
    GridTableView* body = m_panes[Body];
    QScrollBar* bv = body->verticalScrollBar();
    QScrollBar* bh = body->horizontalScrollBar();
    connect(bv, &QScrollBar::rangeChanged, this, [this, bv](int min, int max) {
        m_vbar->setRange(min, max);
        m_vbar->setPageStep(bv->pageStep());
        m_vbar->setVisible(max > min && !cellsFitWithoutBars());
    });
    connect(bh, &QScrollBar::rangeChanged, this, [this, bh](int min, int max) {
        m_hbar->setRange(min, max);
        m_hbar->setPageStep(bh->pageStep());
        m_hbar->setSingleStep(20);
        m_hbar->setVisible(max > min && !cellsFitWithoutBars());
    });
    connect(bv, &QScrollBar::valueChanged, this, [this](int v) {
        m_vbar->setValue(v);
        m_panes[Left]->verticalScrollBar()->setValue(v);
        emit scrolled();
    });
    connect(bh, &QScrollBar::valueChanged, this, [this](int v) {
        m_hbar->setValue(v);
        m_panes[Top]->horizontalScrollBar()->setValue(v);
        m_panes[Bottom]->horizontalScrollBar()->setValue(v);
        emit scrolled();
    });
    connect(m_vbar, &QScrollBar::valueChanged, bv, &QScrollBar::setValue);
    connect(m_hbar, &QScrollBar::valueChanged, bh, &QScrollBar::setValue);
    // A pane that follows the body may only move with it.
    connect(m_panes[Left]->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, bv](int v) {
        if (v != bv->value())
            m_panes[Left]->verticalScrollBar()->setValue(bv->value());
    });
    for (Pane fixed : {Top, Bottom})
        connect(m_panes[fixed]->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this, bh, fixed](int v) {
            if (v != bh->value())
                m_panes[fixed]->horizontalScrollBar()->setValue(bh->value());
        });
    for (Pane pinned : {Bottom, BottomLeft}) {
        QScrollBar* sb = m_panes[pinned]->verticalScrollBar();
        // The range can change after layoutPanes has run, when Qt lays the pane out again, so the
        // end is followed here too.
        connect(sb, &QScrollBar::rangeChanged, sb, [sb](int, int max) { sb->setValue(max); });
    }
    m_vbar->hide();
    m_hbar->hide();
}

// --- current cell -----------------------------------------------------------

int GridView::currentRow() const
{
    return m_selection->currentIndex().isValid() ? m_selection->currentIndex().row() : -1;
}

int GridView::currentColumn() const
{
    return m_selection->currentIndex().isValid() ? m_selection->currentIndex().column() : -1;
}

// The move made by code: leaveCell is not asked and activeCellMoved is not sent. An edit in
// another cell is committed first, while an edit in this very cell goes on. A cell covered by a
// span becomes the span's top-left cell, and an invalid position is ignored.
void GridView::setCurrentCell(int row, int col)
{
    if (!m_model->isValidCell(row, col))
        return;
    if (isEditing() && (row != currentRow() || col != currentColumn()))
        endEdit(true);
    const QModelIndex idx = anchorOf(m_model->index(row, col));
    m_selection->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect);
    scrollToCell(idx.row(), idx.column());
}

bool GridView::isCurrentCell(int row, int col) const
{
    const QModelIndex cur = m_selection->currentIndex();
    return cur.isValid() && cur.row() == row && cur.column() == col;
}

bool GridView::isSelectedCell(int row, int col) const
{
    const QModelIndex cur = m_selection->currentIndex();
    // With the current cell in a header nothing counts as selected. In row mode the whole row
    // does, from the first column that is not frozen.
    if (!cur.isValid() || m_model->isHeaderCell(cur.row(), cur.column()))
        return false;
    if (m_look.rowMode)
        return row == cur.row() && col >= m_model->frozenColumns();
    return row == cur.row() && col == cur.column();
}

bool GridView::isPressedCell(int row, int col) const
{
    return m_pressed == QPoint(col, row);
}

bool GridView::hasGridFocus() const
{
    // The application's focus, not the grid's last focused child: that one
    // stays set after the focus has gone on to another control.
    const QWidget* f = QApplication::focusWidget();
    return f && (f == m_panes[Body] || isAncestorOf(f));
}

void GridView::focusGrid()
{
    m_panes[Body]->setFocus(Qt::OtherFocusReason);
}

void GridView::setTabStop(bool on)
{
    // Off still lets a click focus the grid; only the Tab chain passes it by.
    m_panes[Body]->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

// Leads a cell inside a merged block to the block's first cell: in a span of 3 rows from row 2,
// row 4 gives row 2. For a cell that is not merged, spanAt has to answer with its own position.
QModelIndex GridView::anchorOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return index;
    const GridSpan s = m_model->spanAt(index.row(), index.column());
    return m_model->index(s.row, s.col);
}

void GridView::scrollToCell(int row, int col)
{
    // Before the grid is laid out its size says nothing about what fits.
    if (!m_panes[Body]->isVisible())
        return;
    if (row < m_model->frozenRows() || row >= m_model->rowCount() - m_model->frozenBottomRows())
        return;
    // The body hides the frozen columns, so the first scrolling one stands in for them and the row
    // still comes into view: with 2 frozen columns, column 0 becomes 2.
    if (col < m_model->frozenColumns())
        col = std::min(m_model->frozenColumns(), m_model->columnCount() - 1);
    if (m_model->isValidCell(row, col))
        m_panes[Body]->scrollTo(m_model->index(row, col));
}

// The move made by the user. It returns false only when the page sets cancel in leaveCell; the
// current cell then stays, though its edit has been committed. A target that is invalid or already
// current returns true without a signal. activeCellMoved follows setCurrentCell, so its receivers
// find the new cell current, and it carries -1 for an old cell that did not exist.
bool GridView::userMove(const QModelIndex& target, bool byMouse)
{
    const QModelIndex old = m_selection->currentIndex();
    if (!target.isValid() || target == old)
        return true;
    // The cell left is written first: the page reads it when told.
    if (isEditing())
        endEdit(true);
    if (old.isValid()) {
        bool cancel = false;
        emit leaveCell(old.row(), old.column(), target.row(), target.column(), &cancel);
        if (cancel)
            return false;
    }
    setCurrentCell(target.row(), target.column());
    emit activeCellMoved(target.row(), target.column(), old.isValid() ? old.row() : -1,
                         old.isValid() ? old.column() : -1, byMouse);
    return true;
}

// --- editing ---------------------------------------------------------------

bool GridView::isEditing() const
{
    return m_delegate->editor() != nullptr;
}

bool GridView::startEdit()
{
    if (isEditing())
        return true;
    const QModelIndex cur = m_selection->currentIndex();
    if (!cur.isValid() || !m_model->isEditable(cur.row(), cur.column()))
        return false;
    // The editor has to open in the pane that shows the cell. Qt may still refuse edit(cur), so
    // the answer comes from the delegate and not from the call.
    GridTableView* pane = paneOf(cur.row(), cur.column());
    pane->edit(cur);
    return isEditing();
}

void GridView::endEdit(bool commit)
{
    m_delegate->finishEdit(commit);
}

void GridView::setEditSelection(int start, int length)
{
    if (!startEdit())
        return;
    QLineEdit* line = m_delegate->lineEditor();
    if (!line)
        return;
    // A page selects a cell's text a moment after the cell is entered, so
    // that the first key replaces it. When the operator was quicker and has
    // typed already, selecting would let the next key replace what was
    // typed: the caret may move, the typed text is never selected.
    if (length != 0 && m_delegate->typedSinceOpen())
        return;
    const int size = int(line->text().size());
    // A start past the end is moved to it, and a negative length means up to the end: in "1234.50"
    // start 2 with length -1 selects "34.50".
    start = std::clamp(start, 0, size);
    const int len = length < 0 ? size - start : std::min(length, size - start);
    line->setSelection(start, len);
}

QLineEdit* GridView::lineEditor() const
{
    return m_delegate->lineEditor();
}

void GridView::onEditorOpened(int row, int col)
{
    if (isEditing())
        emit editStarted(row, col);
}

void GridView::onEditorClosed(int row, int col)
{
    emit editEnded(row, col);
}

void GridView::onComboChosen(int row, int col)
{
    emit comboChosen(row, col);
}

// --- geometry queries ----------------------------------------------------------

GridTableView* GridView::paneOf(int row, int col) const
{
    // Top is tested before bottom, which agrees with applyHiddenRows: in 3 rows with 2 frozen
    // above and 2 below, row 1 belongs to the top.
    const bool top = row < m_model->frozenRows();
    const bool bottom = !top && row >= m_model->rowCount() - m_model->frozenBottomRows();
    const bool left = col < m_model->frozenColumns();
    if (top)
        return m_panes[left ? Corner : Top];
    if (bottom)
        return m_panes[left ? BottomLeft : Bottom];
    return m_panes[left ? Left : Body];
}

QFont GridView::cellFont(int row, int col) const
{
    return m_model->font(row, col).value_or(paneOf(row, col)->font());
}

// In the control's own coordinates, for a cell at least partly in view; it is not clipped to the
// pane, and an invalid cell or one scrolled away gives an empty rectangle.
QRect GridView::cellRect(int row, int col) const
{
    if (!m_model->isValidCell(row, col))
        return {};
    GridTableView* pane = paneOf(row, col);
    // While the grid itself is not shown no pane counts as visible, so a hidden pane tells
    // something only when the grid is on screen.
    if (!pane->isVisible() && isVisible())
        return {};
    const QRect r = pane->visualRect(m_model->index(row, col));
    if (!r.isValid() || !r.intersects(pane->viewport()->rect()))
        return {};
    return r.translated(pane->viewport()->mapTo(this, QPoint(0, 0)));
}

int GridView::firstVisibleRow() const
{
    const int r = m_panes[Body]->rowAt(0);
    return r >= 0 ? r : m_model->frozenRows();
}

int GridView::lastVisibleRow() const
{
    GridTableView* body = m_panes[Body];
    const int r = body->rowAt(body->viewport()->height() - 1);
    if (r >= 0)
        return r;
    // Rows that end above the pane's bottom edge make rowAt give -1; the last scrolling row
    // answers then: of 20 rows with 2 frozen below, row 17.
    return std::max(m_model->frozenRows(), m_model->rowCount() - 1 - m_model->frozenBottomRows());
}

int GridView::rowAt(QPoint pos) const
{
    for (GridTableView* p : m_panes) {
        if (!p->isVisible())
            continue;
        const QPoint local = p->viewport()->mapFrom(this, pos);
        if (p->viewport()->rect().contains(local))
            return p->rowAt(local.y());
    }
    return -1;
}

// --- behaviour -------------------------------------------------------------

void GridView::setSortIndicator(int col, bool on)
{
    if (col < 0)
        return;
    if (std::size_t(col) >= m_sortIndicators.size())
        m_sortIndicators.resize(std::size_t(col) + 1, false);
    m_sortIndicators[std::size_t(col)] = on;
}

// Calls do not nest: one on undoes several offs. m_redraw has to be set before applySpans, which
// would otherwise only mark the spans as pending again. The closing refresh reads sizes and spans
// from the model anew, which covers the changes made in between.
void GridView::setRedraw(bool on)
{
    if (on == m_redraw)
        return;
    m_redraw = on;
    m_model->setChangesSuspended(!on);
    for (GridTableView* p : m_panes)
        p->setUpdatesEnabled(on);
    if (on && m_spansPending)
        applySpans();
    if (on)
        refresh();
}

// With redraw off the sizes are still applied, while the spans wait for setRedraw(true).
void GridView::refresh()
{
    applyGeometry();
    for (GridTableView* p : m_panes)
        p->viewport()->update();
}
