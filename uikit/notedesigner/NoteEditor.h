#pragma once
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRect>

class CNote;
class QMouseEvent;
class QPainter;
class QWidget;

// The mouse and keys on the page view of the control: a drag with a
// drawing tool draws a line, a rectangle or a text box; without one a
// click selects (Ctrl adds or removes), a drag moves the selection and a
// drag on free paper selects by a rubber band, a corner handle of the one
// selected object resizes it and a double click opens its properties; the arrow keys move by 1 mm
// (0.1 mm with Ctrl), Delete removes, Ctrl+Z and Ctrl+Y undo and redo.
// Every change goes through the control's undo stack.
class NoteEditor : public QObject {
    Q_OBJECT
public:
    NoteEditor(CNote& note, QWidget* view);

    // Draws the selection marks and the drag in progress (0.1 mm).
    void paintOverlay(QPainter& p) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Drag { None, Draw, Move, Band, Resize };

    // The corner handle of the one selected object under a point: 0 top
    // left, 1 top right, 2 bottom left, 3 bottom right, -1 none.
    [[nodiscard]] int handleAt(const QPoint& at) const;
    [[nodiscard]] QRect resized() const;
    [[nodiscard]] QPoint snapped(const QPoint& at) const;
    void paintRulers(QPainter& p) const;

    [[nodiscard]] QPoint paperAt(const QMouseEvent* event) const;
    [[nodiscard]] QPoint paperAt(const QPointF& viewPixel) const;
    void press(const QMouseEvent* event);
    void release();
    bool key(int key, Qt::KeyboardModifiers modifiers);

    CNote& m_note;
    QWidget* m_view;
    Drag m_drag = Drag::None;
    QPoint m_start;
    QPoint m_now;
    int m_handle = -1;
};
