#pragma once
#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

// Dragging a caption-less window by any free point of its client area: a
// left press that no child control takes (buttons, edits and lists take
// theirs) starts a move of the window, by the window system where it can,
// else by following the mouse. The press still reaches the window's own
// handler afterwards.
class CClientAreaDrag : public QObject {
    Q_OBJECT
public:
    // Watches the window; the watcher is a child of the window.
    static CClientAreaDrag* Install(QWidget* window);

    [[nodiscard]] bool IsDragging() const { return m_dragging; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CClientAreaDrag(QWidget* window);

    QPointer<QWidget> m_window;
    bool m_dragging = false;
    QPoint m_pressGlobal;
    QPoint m_windowStart;
};

// The shared left-press handler of the caption-less dialogs.
inline CClientAreaDrag* DragByClientArea(QWidget* window)
{
    return CClientAreaDrag::Install(window);
}
