/*
 * Lets the GridView see a pane's input before Qt's table code does. For presses, double clicks,
 * key presses and input-method events a true answer from the grid ends the matter, and false
 * passes the event on to QTableView; releases and moves are shown to the grid without such a veto.
 * Frozen panes hand the wheel to the body, and Tab and focus are reported by the body alone.
 */
#include "GridTableView.h"

#include "GridModel.h"
#include "GridView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QMouseEvent>

GridTableView::GridTableView(GridView* grid, bool body, QWidget* parent)
    : QTableView(parent)
    , m_grid(grid)
    , m_body(body)
{
}

bool GridTableView::ownsEditor(const QWidget* editor) const
{
    // Qt parents an editor to the viewport of the view that opened it, which tells the panes apart
    // though they share one delegate.
    return editor && editor->parentWidget() == viewport();
}

void GridTableView::mousePressEvent(QMouseEvent* e)
{
    if (!m_grid->onPanePress(this, e))
        QTableView::mousePressEvent(e);
}

void GridTableView::mouseReleaseEvent(QMouseEvent* e)
{
    m_grid->onPaneRelease(this, e);
    QTableView::mouseReleaseEvent(e);
}

void GridTableView::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (!m_grid->onPaneDoubleClick(this, e))
        QTableView::mouseDoubleClickEvent(e);
}

void GridTableView::mouseMoveEvent(QMouseEvent* e)
{
    m_grid->onPaneMove(this, e);
    // Dragging would move the current cell past the leave-cell check.
    if (e->buttons() == Qt::NoButton)
        QTableView::mouseMoveEvent(e);
}

void GridTableView::keyPressEvent(QKeyEvent* e)
{
    if (!m_grid->onPaneKeyPress(e))
        QTableView::keyPressEvent(e);
}

void GridTableView::keyReleaseEvent(QKeyEvent* e)
{
    m_grid->onPaneKeyRelease(e);
    QTableView::keyReleaseEvent(e);
}

void GridTableView::inputMethodEvent(QInputMethodEvent* e)
{
    if (!m_grid->onPaneInputMethod(e))
        QTableView::inputMethodEvent(e);
}

void GridTableView::wheelEvent(QWheelEvent* e)
{
    // Frozen panes scroll with the body.
    if (m_wheelTarget)
        QApplication::sendEvent(m_wheelTarget, e);
    else
        QTableView::wheelEvent(e);
}

bool GridTableView::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        // The event is used up here, so Qt's own tip for the item does not appear as well.
        m_grid->showTextTip(this, static_cast<QHelpEvent*>(e)->pos());
        return true;
    }
    return QTableView::viewportEvent(e);
}

// AllEditTriggers is what edit(index) called from code passes, so GridView::startEdit gets
// through; keys and clicks on another cell are refused.
bool GridTableView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Only the current cell is ever edited, so the leave-cell rules hold.
    if (trigger != QAbstractItemView::AllEditTriggers && index != currentIndex())
        return false;
    return QTableView::edit(index, trigger, event);
}

bool GridTableView::focusNextPrevChild(bool next)
{
    if (m_body && m_grid->onPaneTab(next))
        return true;
    return QTableView::focusNextPrevChild(next);
}

void GridTableView::focusInEvent(QFocusEvent* e)
{
    if (m_body)
        m_grid->onPaneFocusIn(e->reason());
    QTableView::focusInEvent(e);
}
