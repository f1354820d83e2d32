/*
 * Watches the whole application for events that may shift the focused widget, and then tells Qt's
 * input method where that widget lies now. The event filter only decides whether an event matters
 * and queues a single Refresh(), which reads the focus afresh when it runs.
 */
#include "InputMethodPlace.h"

#include <QApplication>
#include <QEvent>
#include <QInputMethod>
#include <QMetaObject>
#include <QPointer>
#include <QTransform>
#include <QWidget>

namespace {

class Watcher : public QObject {
public:
    explicit Watcher(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::WindowActivate:
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            // An application-wide filter also sees objects that are not widgets, so the type is
            // checked before the cast.
            if (watched->isWidgetType() && Concerns(static_cast<QWidget*>(watched)))
                Schedule();
            break;
        default:
            break;
        }
        return false;
    }

private:
    static bool Concerns(const QWidget* widget)
    {
        const QWidget* focus = QApplication::focusWidget();
        return focus && (widget == focus || widget->isAncestorOf(focus));
    }

    // A layout moves many widgets in a row: the place is told once, after.
    void Schedule()
    {
        if (m_pending)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before the call, so an event raised by the refresh itself can queue
                // another one.
                m_pending = false;
                InputMethodPlace::Refresh();
            },
            Qt::QueuedConnection);
    }

    bool m_pending = false;
};

}  // namespace

namespace InputMethodPlace {

void Watch()
{
    // The application owns the watcher and deletes it; the QPointer then turns null, and a later
    // application gets a watcher of its own.
    static QPointer<Watcher> watcher;
    QCoreApplication* app = QCoreApplication::instance();
    if (watcher || !app)
        return;
    watcher = new Watcher(app);
    app->installEventFilter(watcher);
}

void Refresh()
{
    QWidget* focus = QApplication::focusWidget();
    // The input method speaks of the focus object of the focused window.
    if (!focus || QGuiApplication::focusObject() != focus || !focus->isVisible() ||
        !focus->testAttribute(Qt::WA_InputMethodEnabled))
        return;
    // The offset is in window coordinates: a field at (10, 5) in a page at (200, 80) of the window
    // gives (210, 85).
    const QPoint origin = focus->mapTo(focus->window(), QPoint(0, 0));
    QInputMethod* im = QGuiApplication::inputMethod();
    im->setInputItemTransform(QTransform::fromTranslate(origin.x(), origin.y()));
    im->setInputItemRectangle(focus->rect());
    // Makes the input method query the caret again.
    im->update(Qt::ImCursorRectangle | Qt::ImAnchorRectangle | Qt::ImInputItemClipRectangle);
}

}  // namespace InputMethodPlace
