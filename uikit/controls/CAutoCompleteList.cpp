/*
 * Filters stored suggestions against typed text and paints the matches as a drop list. FilterItems
 * copies matches from m_all to m_shown, sets m_rowCount and then places and shows the widget;
 * painting, hit testing and key steps read that state together with m_top. The scroll bar and
 * m_top mirror each other: Redraw pushes m_top to the bar, and a user's scroll comes back through
 * valueChanged. AttachOwner has to come first, because it creates the bar and FilterItems hides
 * the list without an owner. Hiding resets the current and top row but keeps a size the user
 * dragged.
 */
#include "CAutoCompleteList.h"

#include "CAutoCompleteEdit.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

namespace {
constexpr int kBorder = 1;
// How long the list stays open after a click on a row, in milliseconds.
constexpr int kTakenShowMs = 500;
}  // namespace

// The list refuses focus so that typing stays in the edit. Mouse tracking makes the row under the
// pointer current without a held button, and the opaque attribute holds because paintEvent fills
// the whole rectangle.
CAutoCompleteList::CAutoCompleteList(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

CAutoCompleteList::~CAutoCompleteList() = default;

// Can be called again to change the owner: the scroll bar and its connection are made once.
void CAutoCompleteList::AttachOwner(CAutoCompleteEdit* owner)
{
    if (!m_scroll) {
        m_scroll = new QScrollBar(Qt::Vertical, this);
        m_scroll->setFocusPolicy(Qt::NoFocus);
        m_scroll->setCursor(Qt::ArrowCursor);
        // The comparison stops an echo: when code sets the bar to m_top, nothing further happens,
        // and a value from the user moves m_top and repaints.
        connect(m_scroll, &QScrollBar::valueChanged, this, [this](int value) {
            if (value != m_top) {
                m_top = value;
                update();
            }
        });
    }
    m_owner = owner;
    m_rowCount = int(m_shown.size());
    PlaceScrollBar();
    m_scroll->setValue(0);
    UpdateScrollRange();
}

void CAutoCompleteList::RemoveAll()
{
    m_all.clear();
    m_shown.clear();
    m_rowCount = 0;
}

int CAutoCompleteList::ScrollBarWidth() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this); }

// The square in the bottom right corner, inside the border, that PlaceScrollBar leaves free below
// the bar.
QRect CAutoCompleteList::GripRect() const
{
    const int s = ScrollBarWidth();
    return QRect(width() - kBorder - s, height() - kBorder - s, s, s);
}

// The prefix is added for display and for matching but is not stored in m_shown, so CurrentText
// returns the text without it. A row out of range gives just the prefix.
QString CAutoCompleteList::DisplayText(int index) const
{
    return (m_prefix.isNull() ? QString() : QString(m_prefix)) + m_shown.value(index);
}

// The search begins at startAfter + 1, so -1 covers the list from its first entry. It returns 1
// even when nothing matches and the list is hidden.
int CAutoCompleteList::FilterItems(int startAfter, const QString& text, bool showOnly)
{
    const qsizetype before = m_shown.size();
    if (!showOnly) {
        if (!m_owner || startAfter > m_all.size() || text.isEmpty()) {
            hide();
            return -1;
        }
        m_shown.clear();
        // Both sides are put in upper case, which makes the match ignore case.
        const QString wanted = text.toUpper();
        const QString prefix = m_prefix.isNull() ? QString() : QString(m_prefix);
        for (qsizetype i = qMax(0, startAfter + 1); i < m_all.size() && m_shown.size() < kMatchLimit; ++i) {
            const QString& own = m_all[i];
            const QString c = (prefix + own).toUpper();
            // With "A1|Blue|x" the search looks anywhere in "A1|Blue" and "Blue" is stored.
            // Entries with fewer than two bars are skipped. The bars are looked up again in the
            // stored text because the prefix and upper case may have shifted positions.
            if (m_flags & kBarSeparated) {
                const qsizetype first = c.indexOf(QLatin1Char('|'));
                const qsizetype second = first < 0 ? -1 : c.indexOf(QLatin1Char('|'), first + 1);
                if (second < 0 || !c.left(second).contains(wanted))
                    continue;
                const qsizetype f = own.indexOf(QLatin1Char('|'));
                const qsizetype s = own.indexOf(QLatin1Char('|'), f + 1);
                m_shown.append(own.mid(f + 1, s - f - 1));
            } else if (c.startsWith(wanted)) {
                m_shown.append(own);
            }
        }
    }
    m_rowCount = int(m_shown.size());
    if (m_rowCount == 0 || !m_owner) {
        hide();
        return 1;
    }
    QWidget* host = parentWidget();
    // The list opens 23 pixels below the edit's top left corner, converted to the parent's
    // coordinates because the list is placed there.
    const QPoint at = host ? m_owner->mapTo(host, QPoint(0, 0)) + QPoint(0, 23) : QPoint(0, 23);
    // Limits the height, not the content: ShowAllItems may bring 50 rows, which get 10 * 20 + 2 =
    // 202 pixels and a scroll bar.
    const int rows = qMin(m_rowCount, kMatchLimit);
    // A size dragged by the user takes precedence over the computed one.
    const QSize size = m_userSize.isValid() ? m_userSize : QSize(m_owner->width(), rows * kRowHeight + 2 * kBorder);
    setGeometry(QRect(at, size));
    // Qt holds back the resize event of a hidden widget until it is shown, so bar and range are
    // brought up to date here.
    PlaceScrollBar();
    UpdateScrollRange();
    raise();
    show();
    update();
    // Compares counts only, so a refill of equal length keeps the current row. In showOnly mode
    // the count cannot differ.
    if (m_shown.size() != before)
        m_current = -1;
    return 1;
}

// Takes the entire stock without the match limit. The index and text passed on are ignored in
// showOnly mode.
void CAutoCompleteList::ShowAllItems()
{
    m_shown = m_all;
    if (!m_shown.isEmpty())
        FilterItems(0, QString(), true);
}

QString CAutoCompleteList::CurrentText() const
{
    if (m_shown.isEmpty())
        return {};
    return m_shown.value(m_current >= 0 ? m_current : 0);
}

// Page keys stop at the ends, while Up and Down wrap. With 5 rows and no current row (-1), Down
// gives 0 and Up gives -2, which wraps to 4.
QString CAutoCompleteList::StepAndGetText(int key)
{
    const int count = m_rowCount;
    int row = m_current;
    switch (key) {
    case Qt::Key_PageUp: row = qMax(0, row - m_visibleRows); break;
    case Qt::Key_PageDown: row = qMin(count - 1, row + m_visibleRows); break;
    case Qt::Key_End: row = count - 1; break;
    case Qt::Key_Home: row = 0; break;
    case Qt::Key_Up: row = row - 1; break;
    case Qt::Key_Down: row = row + 1; break;
    default: break;
    }
    if (row < 0)
        row = count - 1;
    if (row >= count)
        row = 0;
    m_current = row;
    // EnsureVisible returns true when it has already asked for a repaint, so update is needed only
    // on false.
    if (!EnsureVisible(row))
        update();
    return CurrentText();
}

// Scrolls by the fewest rows that show the target. With 10 rows, 5 visible and m_top 0, row 7
// moves m_top to 3, the first top where 3 + 5 is greater than 7.
bool CAutoCompleteList::EnsureVisible(int row)
{
    if ((m_top < row && row < m_top + m_visibleRows) || row == m_top)
        return false;
    if (row > m_top) {
        while (m_top < m_rowCount - m_visibleRows && m_top + m_visibleRows <= row)
            ++m_top;
    } else {
        while (row < m_top && m_top > 0)
            --m_top;
    }
    Redraw();
    return true;
}

bool CAutoCompleteList::SetCurrentRow(int row)
{
    if (row > m_rowCount)
        return false;
    // This branch returns false although it repaints; true means that the row was stored.
    if (row == -1) {
        EnsureVisible(m_current);
        update();
        return false;
    }
    m_current = row;
    if (!EnsureVisible(row))
        update();
    return true;
}

void CAutoCompleteList::Redraw()
{
    // m_top already holds the new value, so the valueChanged handler does nothing and the update
    // below does the repaint.
    if (m_scroll)
        m_scroll->setValue(m_top);
    update();
}

void CAutoCompleteList::PlaceScrollBar()
{
    if (!m_scroll)
        return;
    const int s = ScrollBarWidth();
    // The bar ends one grip square above the bottom; qMax keeps its height from going negative in
    // a very low list.
    m_scroll->setGeometry(width() - kBorder - s, kBorder, s, qMax(0, height() - 2 * kBorder - s));
    m_scroll->setValue(m_top);
}

// Needs the final height, so it runs after each change of geometry or row count. With no rows it
// leaves the old values.
void CAutoCompleteList::UpdateScrollRange()
{
    if (m_rowCount == 0 || !m_scroll)
        return;
    // Counts whole rows, at least one so that paging still moves: a height of 202 gives 200 / 20 =
    // 10.
    m_visibleRows = qMax(1, (height() - 2 * kBorder) / kRowHeight);
    // Pulls the top back when rows would be missing at the end: 12 rows, 10 visible and m_top 5
    // give m_top 2.
    if (m_rowCount < m_top + m_visibleRows)
        m_top = qMax(0, m_rowCount - m_visibleRows);
    m_scroll->setRange(0, qMax(0, m_rowCount - m_visibleRows));
    m_scroll->setPageStep(m_visibleRows);
    m_scroll->setValue(m_top);
    m_scroll->setVisible(m_rowCount - 1 >= m_visibleRows);
}

// Excludes the scroll bar's column while it is shown. A row cut off at the bottom still counts.
// With m_top 3, y = 41 gives 3 + 40 / 20 = 5.
int CAutoCompleteList::RowAt(const QPoint& pos) const
{
    const int right = width() - kBorder - (m_scroll && m_scroll->isVisible() ? ScrollBarWidth() : 0);
    if (pos.x() < 2 || pos.x() >= right || pos.y() < kBorder)
        return -1;
    const int row = m_top + (pos.y() - kBorder) / kRowHeight;
    return row < m_rowCount ? row : -1;
}

void CAutoCompleteList::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Base));
    p.setFont(font());
    const bool bar = m_scroll && m_scroll->isVisible();
    const int right = width() - kBorder - (bar ? ScrollBarWidth() : 0);
    // Draws from the top row down to the first one outside, including a partly visible last row.
    for (int i = m_top; i < m_rowCount; ++i) {
        const int y = kBorder + (i - m_top) * kRowHeight;
        if (y >= height() - kBorder)
            break;
        QRect textRect(kBorder + 5, y, right - kBorder - 5, kRowHeight);
        if (i == m_current) {
            p.fillRect(QRect(kBorder, y, right - kBorder, kRowHeight), pal.color(QPalette::Highlight));
            p.setPen(pal.color(QPalette::HighlightedText));
            // The current row's text starts 3 pixels further left than the others.
            textRect.setLeft(kBorder + 2);
        } else {
            p.setPen(pal.color(QPalette::Text));
        }
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   fontMetrics().elidedText(DisplayText(i), Qt::ElideRight, textRect.width() - 2));
    }
    // The size grip: diagonal lines in the classic light, face, shadow,
    // shadow order.
    const QRect grip = GripRect();
    p.save();
    // The diagonals run past the square, so they are clipped to it. Drawing the grip after the
    // rows covers any row below it.
    p.setClipRect(grip);
    p.fillRect(grip, bar ? pal.color(QPalette::Button) : pal.color(QPalette::Base));
    const QColor cycle[4] = {pal.color(QPalette::Base), pal.color(QPalette::Button), pal.color(QPalette::Mid),
                             pal.color(QPalette::Mid)};
    const int g = grip.width();
    for (int i = 0; i < 20; ++i) {
        p.setPen(cycle[i % 4]);
        p.drawLine(grip.left() + i - 1 + g / 2, grip.bottom(), grip.left() + i + g + g / 2, grip.bottom() - g - 1);
    }
    p.restore();
    p.setPen(pal.color(QPalette::WindowText));
    // The frame comes last because a cut-off row can paint over the bottom edge.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CAutoCompleteList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceScrollBar();
    UpdateScrollRange();
    // Follows outside resizing once a user size exists. During a drag the size is left for
    // mouseReleaseEvent to record.
    if (m_userSize.isValid() && !m_sizing)
        m_userSize = size();
}

void CAutoCompleteList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setCursor(Qt::ArrowCursor);
    QWidget* win = window();
    // The top-level window can differ between two shows, so the filter moves from the old window
    // to the new one.
    if (win != m_watched) {
        if (m_watched)
            m_watched->removeEventFilter(this);
        m_watched = win;
        if (win)
            win->installEventFilter(this);
    }
}

void CAutoCompleteList::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_watched) {
        m_watched->removeEventFilter(this);
        m_watched = nullptr;
    }
    m_current = -1;
    m_top = 0;
    m_sizing = false;
}

bool CAutoCompleteList::eventFilter(QObject* watched, QEvent* event)
{
    // The list belongs to where the window was: moving or resizing the
    // window drops it.
    if (watched == m_watched && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        hide();
    // The event is passed on, so the window still handles its own move or resize.
    return QWidget::eventFilter(watched, event);
}

void CAutoCompleteList::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if (m_sizing) {
        const QPoint d = event->globalPosition().toPoint() - m_sizingFrom;
        // The drag cannot make the list narrower than the edit, nor lower than two rows (42
        // pixels), or one row (22) if there is no second.
        const int minW = m_owner ? m_owner->width() : 4 * ScrollBarWidth();
        const int minH = qMin(qMax(1, m_rowCount), 2) * kRowHeight + 2 * kBorder;
        resize(qMax(minW, m_sizingStart.width() + d.x()), qMax(minH, m_sizingStart.height() + d.y()));
        return;
    }
    setCursor(GripRect().contains(event->position().toPoint()) ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
    const int row = RowAt(event->position().toPoint());
    // Off the rows the last current row stays.
    if (row >= 0 && row != m_current) {
        m_current = row;
        update();
    }
}

void CAutoCompleteList::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::RightButton) {
        hide();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    // The grip is tested before the rows because it can lie over one.
    if (GripRect().contains(pos)) {
        m_sizing = true;
        m_sizingFrom = event->globalPosition().toPoint();
        m_sizingStart = size();
        return;
    }
    const int row = RowAt(pos);
    if (row < 0)
        return;
    if (!EnsureVisible(row))
        update();
    // Stored before the owner is told, so CurrentText already gives the pressed row.
    m_current = row;
    if (m_owner)
        m_owner->HandleKey(Qt::Key_Down, true);
    // The taken row stays in sight for a moment.
    QTimer::singleShot(kTakenShowMs, this, &QWidget::hide);
}

void CAutoCompleteList::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (m_sizing) {
        m_sizing = false;
        m_userSize = size();
    }
}

void CAutoCompleteList::wheelEvent(QWheelEvent* event)
{
    // One usual wheel notch is 120, which makes 120 / 40 = 3 rows; the bar limits the value and
    // its handler moves m_top.
    if (m_scroll && m_scroll->isVisible())
        m_scroll->setValue(m_scroll->value() - event->angleDelta().y() / 40);
    // Accepted even without a bar, so the wheel does not scroll a widget behind the list.
    event->accept();
}

void CAutoCompleteList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}
