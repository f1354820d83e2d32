/*
 * Shows an item view in a frameless window next to an anchor widget while the keyboard focus stays
 * with the anchor. An event filter on the anchor passes its keys and wheel to the list, and a
 * second one on the anchor's window hides the pop-up when that window moves, resizes or hides.
 * Enter and double clicks both end in Commit, which hides the pop-up and then emits RowChosen. A
 * view has to be set before there are rows to choose, and the filters stay installed after hiding
 * until another anchor or the destructor removes them.
 */
#include "CAnchoredPopup.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

#include <memory>

CAnchoredPopup::CAnchoredPopup(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // The frame without logo and separator; the view covers the rest.
    m_look.backMargins = QMargins(0, 0, 0, 0);
    m_look.back = 0xFFFFFF;
    m_look.logo = false;
    m_look.separatorFromBottom = 0;
    m_frame.Load();
}

CAnchoredPopup::~CAnchoredPopup()
{
    Detach();
}

void CAnchoredPopup::SetView(QAbstractItemView* view)
{
    // Setting the same view again must stop here, because the next step deletes the current view.
    if (m_view == view)
        return;
    delete m_view.data();
    m_view = view;
    if (!view)
        return;
    view->setParent(this);
    view->setFocusPolicy(Qt::NoFocus);
    view->viewport()->setFocusPolicy(Qt::NoFocus);
    // Rows are chosen, never edited (an editor would take the focus).
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The pop-up's frame is the list's border.
    view->setFrameShape(QFrame::NoFrame);
    // A view that brings its own style sheet keeps it unchanged.
    if (view->styleSheet().isEmpty())
        view->setStyleSheet(QStringLiteral("QAbstractItemView { border: none; }"));
    view->setGeometry(rect().adjusted(kInset, kInset, -kInset, -kInset));
    connect(view, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            RowClicked(index.row(), false);
    });
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            RowClicked(index.row(), true);
    });
    view->show();
}

void CAnchoredPopup::SetBackColor(COLORREF color)
{
    m_look.back = color;
    update();
}

void CAnchoredPopup::ShowBelow(QWidget* anchor, const QSize& size)
{
    if (anchor)
        ShowBelowRect(anchor, anchor->rect(), size);
}

void CAnchoredPopup::ShowBelowRect(QWidget* anchor, const QRect& rectInAnchor, const QSize& size)
{
    if (!anchor)
        return;
    ShowAt(anchor, QRect(anchor->mapToGlobal(rectInAnchor.topLeft()), rectInAnchor.size()), size);
}

void CAnchoredPopup::ShowAt(QWidget* anchor, const QRect& anchorOnScreen, const QSize& size)
{
    Attach(anchor);
    QPoint at(anchorOnScreen.left(), anchorOnScreen.bottom() + 1);
    QScreen* screen = QGuiApplication::screenAt(anchorOnScreen.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // QRect::bottom() is the last row inside, hence the + 1. On a screen 1080 high, an anchor
        // from 981 to 1000 and a list 200 high would end at 1201, so the list moves up to 781.
        // When it fits neither below nor above, it stays below.
        if (at.y() + size.height() > area.bottom() + 1 && anchorOnScreen.top() - size.height() >= area.top())
            at.setY(anchorOnScreen.top() - size.height());
        // On a screen 1920 wide, a list 300 wide starts at 1620 at most. The inner qMax keeps the
        // limits in order when the list is wider than the screen; it then starts at the left edge.
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() + 1 - size.width())));
    }
    setGeometry(QRect(at, size));
    show();
    raise();
}

void CAnchoredPopup::HidePopup()
{
    hide();
}

void CAnchoredPopup::Attach(QWidget* anchor)
{
    // The window is compared too, since the same anchor may have been moved into another window.
    if (m_anchor == anchor && m_anchorWindow == anchor->window())
        return;
    Detach();
    m_anchor = anchor;
    m_anchorWindow = anchor->window();
    anchor->installEventFilter(this);
    if (m_anchorWindow != anchor)
        m_anchorWindow->installEventFilter(this);
}

void CAnchoredPopup::Detach()
{
    if (m_anchor)
        m_anchor->removeEventFilter(this);
    if (m_anchorWindow)
        m_anchorWindow->removeEventFilter(this);
    m_anchor = nullptr;
    m_anchorWindow = nullptr;
}

int CAnchoredPopup::RowCount() const
{
    return m_view && m_view->model() ? m_view->model()->rowCount(m_view->rootIndex()) : 0;
}

int CAnchoredPopup::CurrentRow() const
{
    if (!m_view)
        return -1;
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void CAnchoredPopup::SetCurrentRow(int row)
{
    if (!m_view || !m_view->model())
        return;
    QItemSelectionModel* selection = m_view->selectionModel();
    // A row outside the list, such as -1, clears the selection.
    if (row < 0 || row >= RowCount()) {
        if (selection)
            selection->clear();
        m_view->setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex index = m_view->model()->index(row, 0, m_view->rootIndex());
    if (selection)
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        m_view->setCurrentIndex(index);
    m_view->scrollTo(index);
}

// Steps one row and wraps at both ends. With five rows, down from 4 gives 0 and up from 0 gives 4;
// with no current row (-1), down gives 0 and up gives 4. False for an empty list lets the key go
// on to the anchor.
bool CAnchoredPopup::MoveSelection(int direction)
{
    const int count = RowCount();
    if (count == 0)
        return false;
    int row = CurrentRow();
    if (direction > 0)
        row = row >= count - 1 ? 0 : row + 1;
    else
        row = row <= 0 ? count - 1 : row - 1;
    SetCurrentRow(row);
    return true;
}

bool CAnchoredPopup::CommitSelection()
{
    const int row = CurrentRow();
    if (row < 0)
        return false;
    Commit(row);
    return true;
}

void CAnchoredPopup::Commit(int row)
{
    // Hidden before the signal, so a slot finds the pop-up closed and may show it again without
    // having it hidden afterwards.
    HidePopup();
    emit RowChosen(row);
}

// A single click only marks the row; a double click also chooses it.
void CAnchoredPopup::RowClicked(int row, bool doubleClick)
{
    SetCurrentRow(row);
    if (doubleClick)
        CommitSelection();
}

bool CAnchoredPopup::HandleAnchorKey(int key)
{
    switch (key) {
    case Qt::Key_Down:
        return MoveSelection(1);
    case Qt::Key_Up:
        return MoveSelection(-1);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // False leaves Enter to the anchor: when m_enterToAnchor is set, or when no row is
        // current.
        return !m_enterToAnchor && ChooseAndMoveOn();
    case Qt::Key_Escape:
        HidePopup();
        return true;
    default:
        return false;
    }
}

bool CAnchoredPopup::ChooseAndMoveOn()
{
    // The choice may end the page's use of this list (or the list itself):
    // the step and the anchor are taken first.
    const std::function<void(QWidget*)> step = m_afterEnter;
    const QPointer<QWidget> anchor = m_anchor;
    if (!CommitSelection())
        return false;
    // The guarded pointer is null if a RowChosen slot deleted the anchor; the step is then left
    // out, but the key still counts as used.
    if (step && anchor)
        step(anchor);
    return true;
}

void CAnchoredPopup::FocusNextField(QWidget* anchor)
{
    if (!anchor)
        return;
    QWidget* window = anchor->window();
    // The focus chain is a ring, so coming back to the anchor means no field qualified. Buttons
    // are passed over, as are widgets that hand their focus to another.
    for (QWidget* w = anchor->nextInFocusChain(); w && w != anchor; w = w->nextInFocusChain()) {
        if (w->window() != window || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window) ||
            !w->isEnabled() || qobject_cast<QAbstractButton*>(w) || w->focusProxy())
            continue;
        w->setFocus(Qt::TabFocusReason);
        return;
    }
    // Without a field to go to, the anchor gets a Tab key press and handles it in its own way.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(anchor, &tab);
}

bool CAnchoredPopup::eventFilter(QObject* watched, QEvent* event)
{
    // The filters outlive the showing, so a hidden pop-up must let everything through.
    if (!isVisible())
        return false;
    if (watched == m_anchor) {
        switch (event->type()) {
        case QEvent::KeyPress:
            return HandleAnchorKey(static_cast<QKeyEvent*>(event)->key());
        case QEvent::ShortcutOverride: {
            // The pop-up's keys come before any shortcut of the page.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter ||
                key == Qt::Key_Escape) {
                // Accepting the override makes Qt deliver the key as an ordinary KeyPress, which
                // then reaches HandleAnchorKey.
                event->accept();
                return true;
            }
            break;
        }
        case QEvent::Wheel:
            if (m_view) {
                // The event belongs to its sender, so the list gets a copy. Returning true keeps
                // the anchor from acting on the same wheel turn.
                const std::unique_ptr<QEvent> copy(event->clone());
                QCoreApplication::sendEvent(m_view->viewport(), copy.get());
                return true;
            }
            break;
        case QEvent::FocusOut:
        case QEvent::Hide:
            HidePopup();
            break;
        default:
            break;
        }
    }
    if (watched == m_anchorWindow && watched != m_anchor) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Hide:
            HidePopup();
            break;
        default:
            break;
        }
    }
    return false;
}

void CAnchoredPopup::paintEvent(QPaintEvent*)
{
    const QImage picture = m_frame.Picture(size(), m_look, QString());
    SkinDialogFrame::ApplyCornerMask(this, picture);
    QPainter p(this);
    p.drawImage(0, 0, picture);
}

void CAnchoredPopup::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the view, so it must follow each resize here, leaving kInset free for the
    // frame.
    if (m_view)
        m_view->setGeometry(rect().adjusted(kInset, kInset, -kInset, -kInset));
}

void CAnchoredPopup::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Emitted here and not in HidePopup, so a direct hide() is reported too. When a row is chosen
    // in a visible pop-up, this comes before RowChosen.
    emit PopupHidden();
}
