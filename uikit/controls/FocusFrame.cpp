/*
 * Paints a rectangular focus ring and keeps one such ring over the widget inside a root that holds
 * the keyboard focus. The application's focusChanged signal leads to Follow, which moves the event
 * filter to the new target and puts the ring under the target's parent; the filter then calls
 * Place when the target moves, resizes, shows or hides. Both widgets are held in QPointers,
 * because either can be destroyed by its own parent first.
 */
#include "FocusFrame.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>

void FocusFrame::Paint(QPainter& p, const QRect& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(QColor::fromRgb(kColour));
    pen.setWidth(kWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // A pen of width 2 straddles its line: half a pen inward stays inside r.
    p.drawRect(QRectF(r).adjusted(kWidth / 2.0, kWidth / 2.0, -kWidth / 2.0, -kWidth / 2.0));
    p.restore();
}

namespace {

// Draws the ring only; everything under it shows through.
class RingWidget : public QWidget {
public:
    explicit RingWidget(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setObjectName(QStringLiteral("focusRing"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        FocusFrame::Paint(p, rect());
    }
};

}  // namespace

CFocusRing::CFocusRing(QWidget* root) : QObject(root), m_root(root)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Follow(now); });
    // The signal reports changes, so a focus that is already set has to be picked up here.
    Follow(QApplication::focusWidget());
}

CFocusRing::~CFocusRing()
{
    if (m_target)
        m_target->removeEventFilter(this);
    // The ring belongs to a page's widget tree, not to this object; the pointer is null if that
    // parent was destroyed earlier.
    delete m_ring.data();
}

void CFocusRing::Follow(QWidget* focused)
{
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = nullptr;
    const bool inside = focused && m_root && focused != m_root && m_root->isAncestorOf(focused) &&
                        focused->parentWidget() && focused != m_ring;
    if (!inside) {
        if (m_ring)
            m_ring->hide();
        return;
    }
    m_target = focused;
    m_target->installEventFilter(this);
    QWidget* parent = focused->parentWidget();
    if (!m_ring)
        m_ring = new RingWidget(parent);
    else if (m_ring->parentWidget() != parent)
        m_ring->setParent(parent);
    // A widget is hidden after setParent, and a new child of a visible parent starts hidden, so
    // Place has to show it.
    Place();
}

void CFocusRing::Place()
{
    if (!m_ring || !m_target)
        return;
    if (!m_target->isVisible()) {
        m_ring->hide();
        return;
    }
    // Over the widget's own outer pixels, so that it shows even when the
    // neighbours sit close; nothing of the widget's text lies there.
    m_ring->setGeometry(m_target->geometry());
    // Siblings created later would otherwise cover the ring.
    m_ring->raise();
    m_ring->show();
    m_ring->update();
}

bool CFocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            Place();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
