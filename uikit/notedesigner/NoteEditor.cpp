/*
 * Filters the events of the page view and turns them into calls on the note, working in tenths of
 * a millimetre on paper. A press decides which kind of drag begins, moves only update its end
 * point and ask for a repaint, and the release carries it out as one change. The start, the
 * current point and the handle are shared by these steps and by the painting, which shows a drag
 * while the document is still unchanged. Returning true keeps an event from the view, false lets
 * the view handle it.
 */
#include "NoteEditor.h"

#include "CNote.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>
#include <QWidget>

namespace {

// A drag shorter than this (0.1 mm) in both directions is a click.
constexpr int kMinDrag = 5;
// Half the side of a corner handle (0.1 mm).
constexpr int kHandle = 15;

// A line keeps its signed size and so its direction: from (100, 100) to (50, 200) it is -50 wide
// and 100 high. The same drag as a box is normalized to left 50, width 50. Tools other than 1 and
// 2 give a text box, so callers pass 1 to 3 only.
NdfObject Drawn(long tool, const QPoint& from, const QPoint& to)
{
    NdfObject o;
    if (tool == 1) {
        o.type = Ndf::ObjectType::Line;
        o.geometry = QRect(from, QSize(to.x() - from.x(), to.y() - from.y()));
        return o;
    }
    o.geometry = QRect(from, QSize(to.x() - from.x(), to.y() - from.y())).normalized();
    if (tool == 2) {
        o.type = Ndf::ObjectType::Rectangle;
    } else {
        o.type = Ndf::ObjectType::FixedText;
        o.text = QStringLiteral("文本");
    }
    return o;
}

}  // namespace

NoteEditor::NoteEditor(CNote& note, QWidget* view) : QObject(&note), m_note(note), m_view(view)
{
    m_view->setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is held.
    m_view->setMouseTracking(false);
    m_view->setAcceptDrops(true);
    m_view->installEventFilter(this);
}

QPoint NoteEditor::paperAt(const QMouseEvent* event) const { return paperAt(event->position()); }

// An inch is 254 tenths of a millimetre. At 96 dpi, pixel 96 is 254 on paper at 100 % zoom and 127
// at 200 %. No offset is taken off, so the paper's corner has to be the view's corner.
QPoint NoteEditor::paperAt(const QPointF& px) const
{
    const double zoom = m_note.Zoom() / 100.0;
    return QPoint(qRound(px.x() * 254.0 / (m_view->logicalDpiX() * zoom)),
                  qRound(px.y() * 254.0 / (m_view->logicalDpiY() * zoom)));
}

bool NoteEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton)
            return false;
        m_view->setFocus(Qt::MouseFocusReason);
        press(e);
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(event);
        const int hit = m_note.ObjectAt(paperAt(e));
        if (e->button() != Qt::LeftButton || hit < 0)
            return false;
        // A release still follows the double click; with no drag left it cannot move or resize
        // anything.
        m_drag = Drag::None;
        m_note.SetSelection({hit});
        m_note.ShowDialog(1);
        return true;
    }
    case QEvent::MouseMove:
        if (m_drag == Drag::None)
            return false;
        m_now = snapped(paperAt(static_cast<QMouseEvent*>(event)));
        m_view->update();
        return true;
    case QEvent::MouseButtonRelease:
        if (m_drag == Drag::None || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        m_now = snapped(paperAt(static_cast<QMouseEvent*>(event)));
        release();
        return true;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Enter and move events both derive from QDropEvent, so one cast serves the two.
        auto* e = static_cast<QDropEvent*>(event);
        if (!e->mimeData()->hasFormat(QLatin1String(CNote::kFieldMime)))
            return false;
        e->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        if (!e->mimeData()->hasFormat(QLatin1String(CNote::kFieldMime)))
            return false;
        // The drop is accepted only if the note takes the field, but the event is consumed either
        // way.
        if (m_note.DropField(QString::fromUtf8(e->mimeData()->data(QLatin1String(CNote::kFieldMime))),
                             paperAt(e->position())))
            e->acceptProposedAction();
        return true;
    }
    case QEvent::Wheel: {
        auto* e = static_cast<QWheelEvent*>(event);
        if (!(e->modifiers() & Qt::ControlModifier) || e->angleDelta().y() == 0)
            return false;
        // Only the direction of the wheel counts: each event changes the zoom by 10 points,
        // however far it turned.
        m_note.SetZoom(m_note.Zoom() + (e->angleDelta().y() > 0 ? 10 : -10));
        return true;
    }
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        return key(e->key(), e->modifiers());
    }
    default:
        return false;
    }
}

void NoteEditor::press(const QMouseEvent* event)
{
    m_start = m_now = paperAt(event);
    if (m_note.GetDrawTool() >= 1 && m_note.GetDrawTool() <= 3) {
        // For drawing, the start is snapped like the end, so both corners of the new object lie on
        // the grid.
        m_start = m_now = snapped(m_start);
        m_drag = Drag::Draw;
        return;
    }
    // Handles are tried before objects because they reach beyond the corners, where another object
    // or free paper may lie. The corner found stays in m_handle for resized().
    if ((m_handle = handleAt(m_start)) >= 0) {
        m_drag = Drag::Resize;
        return;
    }
    const bool adding = event->modifiers() & Qt::ControlModifier;
    const int hit = m_note.ObjectAt(m_start);
    QList<int> selection = m_note.selection();
    if (hit < 0) {
        if (!adding)
            m_note.SetSelection({});
        m_drag = Drag::Band;
        return;
    }
    // A Ctrl click only toggles the object in the selection; it starts no drag, so moving the
    // mouse afterwards does nothing.
    if (adding) {
        if (selection.contains(hit))
            selection.removeAll(hit);
        else
            selection.append(hit);
        m_note.SetSelection(selection);
        m_drag = Drag::None;
        return;
    }
    // An object that is already selected keeps the whole selection, so dragging one of several
    // moves them all.
    if (!selection.contains(hit))
        m_note.SetSelection({hit});
    m_drag = Drag::Move;
}

void NoteEditor::release()
{
    const Drag drag = m_drag;
    // Cleared before the note is changed, so a repaint caused by the change no longer finds a drag
    // to draw. The switch works on the copy.
    m_drag = Drag::None;
    const QPoint delta = m_now - m_start;
    // One direction reaching the limit is enough: a distance of (5, 0) is a drag, (4, 4) is not.
    const bool moved = qAbs(delta.x()) >= kMinDrag || qAbs(delta.y()) >= kMinDrag;
    switch (drag) {
    case Drag::Draw:
        if (moved) {
            // The object has to be made before the tool is reset, since Drawn() depends on the
            // tool. A mere click makes nothing and leaves the tool chosen.
            m_note.AddObject(Drawn(m_note.GetDrawTool(), m_start, m_now));
            m_note.SetDrawTool(0);  // a tool draws once
        }
        break;
    case Drag::Move:
        if (moved)
            m_note.MoveSelection(delta.x(), delta.y());
        break;
    case Drag::Resize:
        if (moved) {
            // Works on a copy of the list and hands it to EditObjects(), so the document is not
            // changed behind the undo stack.
            QList<NdfObject> objects = m_note.document().objects;
            objects[m_note.selection().first()].geometry = resized();
            m_note.EditObjects(QStringLiteral("resize"), objects, m_note.selection());
        }
        break;
    case Drag::Band:
        if (moved) {
            const QRect band = QRect(m_start, m_now).normalized();
            QList<int> inside;
            const QList<NdfObject>& objects = m_note.document().objects;
            // An object has to lie wholly inside the band; one that is only touched is not
            // selected.
            for (qsizetype i = 0; i < objects.size(); ++i)
                if (band.contains(objects[i].geometry.normalized()))
                    inside.append(int(i));
            m_note.SetSelection(inside);
        }
        break;
    case Drag::None:
        break;
    }
    m_view->update();
}

// Keys without a meaning here, also Z and Y without Ctrl, return false and so reach the view.
bool NoteEditor::key(int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    const int step = ctrl ? 1 : 10;
    switch (key) {
    case Qt::Key_Left: m_note.MoveSelection(-step, 0); return true;
    case Qt::Key_Right: m_note.MoveSelection(step, 0); return true;
    case Qt::Key_Up: m_note.MoveSelection(0, -step); return true;
    case Qt::Key_Down: m_note.MoveSelection(0, step); return true;
    case Qt::Key_Delete: m_note.DeleteSelection(); return true;
    case Qt::Key_Z:
        if (!ctrl)
            return false;
        m_note.undoStack().undo();
        return true;
    case Qt::Key_Y:
        if (!ctrl)
            return false;
        m_note.undoStack().redo();
        return true;
    default:
        return false;
    }
}

int NoteEditor::handleAt(const QPoint& at) const
{
    if (m_note.selection().size() != 1)
        return -1;
    const QRect g = m_note.document().objects[m_note.selection().first()].geometry.normalized();
    // QRect::right() and bottom() are one short of the edge: for left 100 and width 200, right()
    // is 299 and the corner is at 300. The order of the corners is the one resized() relies on.
    const QPoint corners[4] = {g.topLeft(), QPoint(g.right() + 1, g.top()), QPoint(g.left(), g.bottom() + 1),
                               QPoint(g.right() + 1, g.bottom() + 1)};
    // The first match wins, so on an object so small that the catch areas overlap, the top left
    // corner comes first.
    for (int i = 0; i < 4; ++i)
        if (qAbs(at.x() - corners[i].x()) <= kHandle && qAbs(at.y() - corners[i].y()) <= kHandle)
            return i;
    return -1;
}

// Applies the whole distance since the press to the geometry in the document, so nothing adds up
// between moves. The preview and the release both use it and therefore agree. With the bottom
// right handle and 50 to the right, a width of 200 becomes 250.
QRect NoteEditor::resized() const
{
    QRect g = m_note.document().objects[m_note.selection().first()].geometry.normalized();
    const QPoint d = m_now - m_start;
    if (m_handle == 0 || m_handle == 2)
        g.setLeft(g.left() + d.x());
    else
        g.setRight(g.right() + d.x());
    if (m_handle == 0 || m_handle == 1)
        g.setTop(g.top() + d.y());
    else
        g.setBottom(g.bottom() + d.y());
    // Dragging an edge past the opposite one gives a negative size; this turns it into a proper
    // rectangle again.
    return g.normalized();
}

QPoint NoteEditor::snapped(const QPoint& at) const
{
    const int grid = m_note.GridSnap();
    if (grid <= 0)
        return at;
    // Goes to the nearest multiple, halves away from zero: with a grid of 50, 120 becomes 100 and
    // 125 becomes 150. The division is done in double because an integer one would cut off the
    // remainder first.
    const auto snap = [grid](int v) { return int(std::lround(double(v) / grid)) * grid; };
    return QPoint(snap(at.x()), snap(at.y()));
}

void NoteEditor::paintRulers(QPainter& p) const
{
    // Millimetre ticks along the paper's top and left edges, numbered
    // every centimetre.
    const NdfPage& page = m_note.document().page;
    // A width of 0 makes a cosmetic pen, one pixel wide at any scale.
    p.setPen(QPen(QColor(0x80, 0x90, 0xA8), 0));
    QFont f = p.font();
    // The painter is already scaled to paper units, so 22 is 2.2 mm on paper, not 22 screen
    // pixels.
    f.setPixelSize(22);
    p.setFont(f);
    for (int mm = 0; mm * 10 <= page.printedWidth(); ++mm) {
        const int x = mm * 10;
        // Ticks are 4 mm long at full centimetres, 2.5 mm at the halves and 1.2 mm elsewhere: 20
        // gets 4 mm, 15 gets 2.5 mm.
        p.drawLine(x, 0, x, mm % 10 == 0 ? 40 : (mm % 5 == 0 ? 25 : 12));
        if (mm % 10 == 0 && mm > 0)
            p.drawText(QPoint(x + 4, 38), QString::number(mm / 10));
    }
    for (int mm = 0; mm * 10 <= page.printedHeight(); ++mm) {
        const int y = mm * 10;
        p.drawLine(0, y, mm % 10 == 0 ? 40 : (mm % 5 == 0 ? 25 : 12), y);
        if (mm % 10 == 0 && mm > 0)
            p.drawText(QPoint(16, y - 4), QString::number(mm / 10));
    }
}

void NoteEditor::paintOverlay(QPainter& p) const
{
    p.save();
    // Only the resolution is applied here, so the painter has to come with the zoom already set
    // for the marks to match paperAt().
    p.scale(m_view->logicalDpiX() / 254.0, m_view->logicalDpiY() / 254.0);
    paintRulers(p);
    QPen marks(QColor(0x33, 0x66, 0xCC), 0, Qt::DashLine);
    p.setPen(marks);
    p.setBrush(Qt::NoBrush);
    const QList<NdfObject>& objects = m_note.document().objects;
    for (int i : m_note.selection())
        if (i >= 0 && i < objects.size())
            p.drawRect(objects[i].geometry.normalized().adjusted(-5, -5, 5, 5));
    if (m_note.selection().size() == 1) {
        const QRect g = objects[m_note.selection().first()].geometry.normalized();
        p.setPen(QPen(QColor(0x33, 0x66, 0xCC), 0));
        p.setBrush(Qt::white);
        // The squares are 15 units wide, while handleAt() accepts 15 units to either side of a
        // corner, so a near miss still catches the handle.
        for (const QPoint& c : {g.topLeft(), QPoint(g.right() + 1, g.top()), QPoint(g.left(), g.bottom() + 1),
                                QPoint(g.right() + 1, g.bottom() + 1)})
            p.drawRect(QRect(c - QPoint(kHandle / 2, kHandle / 2), QSize(kHandle, kHandle)));
        p.setBrush(Qt::NoBrush);
    }
    if (m_drag == Drag::Resize) {
        p.setPen(QPen(Qt::darkGray, 0, Qt::DotLine));
        p.drawRect(resized());
    }
    if (m_drag == Drag::Draw || m_drag == Drag::Band) {
        p.setPen(QPen(Qt::darkGray, 0, Qt::DotLine));
        // A line is previewed from start to end, as its direction counts; a box or band is
        // normalized so that it can be dragged any way.
        if (m_drag == Drag::Draw && m_note.GetDrawTool() == 1)
            p.drawLine(m_start, m_now);
        else
            p.drawRect(QRect(m_start, m_now).normalized());
    }
    p.restore();
}
