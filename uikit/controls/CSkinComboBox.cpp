/*
 * Paints the closed combo box entirely by itself, without calling the base class's paintEvent. The
 * mouse handlers keep two flags, pointer over the box and pointer over the arrow, and paintEvent
 * picks border, corner colours and arrow picture from them. In an editable box the child line edit
 * shows the text, and PlaceEdit keeps it clear of the arrow zone. The list itself stays with
 * QComboBox.
 */
#include "CSkinComboBox.h"

#include "SkinDraw.h"
#include "SkinFont.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

CSkinComboBox::CSkinComboBox(QWidget* parent) : QComboBox(parent)
{
    setFont(SkinFont::Default());
    // Without tracking, moves would arrive only while a button is held, and the arrow could not
    // light up on hover.
    setMouseTracking(true);
    setMinimumHeight(20);
}

CSkinComboBox::~CSkinComboBox() = default;

int CSkinComboBox::AddString(const QString& text, int value)
{
    // The value is kept as the item's user data, where GetItemValue looks for it.
    addItem(text, value);
    return count() - 1;
}

int CSkinComboBox::GetItemValue(int index) const
{
    const QVariant v = itemData(index);
    // -1 stands for an index out of range or an item without data, so a stored -1 cannot be told
    // apart from these.
    return v.isValid() ? v.toInt() : -1;
}

void CSkinComboBox::SetArrowBitmaps(const QString& normal, const QString& hover, COLORREF border)
{
    m_arrow = SkinDraw::LoadBitmapFile(normal);
    m_arrowHover = SkinDraw::LoadBitmapFile(hover);
    m_border = border;
}

void CSkinComboBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int W = width();
    const int H = height();
    p.fillRect(rect(), Qt::white);
    p.setPen(SkinColor::ToQColor(m_tracking ? m_hoverBorder : m_border));
    // A one-pixel outline reaches one pixel beyond the given size, hence the - 1 to stay inside
    // the widget.
    p.drawRect(0, 0, W - 1, H - 1);

    const QRect r = rect().adjusted(2, 2, -2, -2);
    if (!m_arrow.isNull()) {
        const QImage& pic = m_overArrow && !m_arrowHover.isNull() ? m_arrowHover : m_arrow;
        // The hover picture gets the normal picture's rectangle, so the arrow keeps its place. In
        // a box 100 wide, r.right() is 97, and a 16-pixel picture covers x 82 to 97.
        const QSize s = m_arrow.size();
        SkinDraw::DrawTransBitmap(p, pic, QRect(r.right() + 1 - s.width(), r.top() - 1, s.width(), s.height()),
                                  SkinColor::kMagenta, 255);
    } else {
        const int left = r.right() + 1 - m_arrowWidth;
        // The first row is for the resting box, the second for the hovered one; each runs top
        // left, top right, bottom left, bottom right.
        const COLORREF corners[2][4] = {{0xFFEFE7, 0xFFE7DE, 0xFFE3DE, 0xF7E3DE},
                                        {0xEFDBCE, 0xEFCFC6, 0xE7CFC6, 0xE7CBBD}};
        const COLORREF* c = corners[m_tracking ? 1 : 0];
        p.setPen(SkinColor::ToQColor(c[0]));
        p.drawPoint(left, r.top());
        p.setPen(SkinColor::ToQColor(c[1]));
        p.drawPoint(r.right(), r.top());
        p.setPen(SkinColor::ToQColor(c[2]));
        p.drawPoint(left, r.bottom());
        p.setPen(SkinColor::ToQColor(c[3]));
        p.drawPoint(r.right(), r.bottom());
        // The chevron: three polylines of one pixel around (W - 12, H / 2).
        const int x = W - 12;
        const int y = H / 2;
        p.setPen(QPen(SkinColor::ToQColor(0x84614A), 1));
        // For a box of 100 by 20 the centre is (88, 10), and this line runs (84, 8), (88, 12),
        // (93, 7). The other two lie just above it and thicken the stroke.
        const QPoint a[] = {{x - 4, y - 2}, {x, y + 2}, {x + 5, y - 3}};
        const QPoint b[] = {{x - 3, y - 2}, {x, y + 1}, {x + 4, y - 3}};
        const QPoint d[] = {{x - 3, y - 3}, {x, y}, {x + 4, y - 4}};
        p.drawPolyline(a, 3);
        p.drawPolyline(b, 3);
        p.drawPolyline(d, 3);
    }

    if (!isEditable()) {
        // At width 100 the text covers x 4 to 77 and ends right before the arrow zone, which
        // starts at 78.
        const QRect textRect(4, 3, W - (m_arrowWidth + 2) - 4, H - 6);
        p.setFont(font());
        p.setPen(SkinColor::ToQColor(m_textColor));
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   fontMetrics().elidedText(currentText(), Qt::ElideRight, textRect.width()));
    }
}

void CSkinComboBox::PlaceEdit()
{
    // lineEdit() is null unless the box is editable.
    if (QLineEdit* edit = lineEdit()) {
        edit->setFrame(false);
        edit->setGeometry(3, 2, width() - (m_arrowWidth + 2) - 3, height() - 4);
    }
}

void CSkinComboBox::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    // Has to follow the base class, which lays the edit out by the style's own measures.
    PlaceEdit();
}

void CSkinComboBox::enterEvent(QEnterEvent* event)
{
    QComboBox::enterEvent(event);
    m_tracking = true;
    update();
}

void CSkinComboBox::leaveEvent(QEvent* event)
{
    QComboBox::leaveEvent(event);
    m_tracking = false;
    // Both flags fall together, or the arrow would keep its hover picture after the pointer has
    // gone.
    m_overArrow = false;
    update();
}

void CSkinComboBox::mouseMoveEvent(QMouseEvent* event)
{
    const bool over = event->position().x() >= width() - m_arrowWidth;
    // Repaints only when a flag changes, not on every move. At width 100 the arrow begins at x 80.
    if (!m_tracking || over != m_overArrow) {
        m_tracking = true;
        m_overArrow = over;
        update();
    }
    QComboBox::mouseMoveEvent(event);
}

void CSkinComboBox::showPopup()
{
    QComboBox::showPopup();
    update();
}

void CSkinComboBox::hidePopup()
{
    QComboBox::hidePopup();
    update();
}
