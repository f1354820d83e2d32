/*
 * Turns mouse movement over a colour grid into one Picked signal per pick. BeginPick resets the
 * state, moves update m_current through CellAt and CellColor, and a release or the hiding of the
 * pop-up calls Finish. m_initial is the colour to fall back on, and m_finished blocks a second
 * signal until the next BeginPick. Painting uses the same CellColor, so the colour seen is the
 * colour picked.
 */
#include "CColorPalette.h"

#include "SkinFont.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
// The cells lie inside a one-pixel border.
const QPoint kInside(1, 1);
}  // namespace

CColorPalette::CColorPalette(QWidget* owner, bool popup)
    : QWidget(owner, popup ? Qt::Popup | Qt::FramelessWindowHint : Qt::Widget)
{
    setFixedSize(kWidth, kHeight);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
}

// Column 0 is grey; the other 18 columns form six 6 x 6 blocks, three across and two down. Red is
// fixed within a block, green grows to the right and blue downwards. Cell 141 is column 8, row 7:
// red 51 * (3 + 1) = 204, green 51, blue 51.
COLORREF CColorPalette::CellColor(int cell)
{
    if (cell < 0 || cell >= kColumns * kRows)
        return 0;
    const int x = cell % kColumns;
    const int y = cell / kColumns;
    if (x == 0) {
        // Steps of 23 go from 255 down to 48 in row 9; rows 10 and 11 are set to 23 and 0 apart
        // from the formula.
        const int grey = y < 10 ? 255 - 23 * y : (y == 10 ? 23 : 0);
        return SkinColor::Rgb(grey, grey, grey);
    }
    return SkinColor::Rgb(51 * (3 * (y / 6) + (x - 1) / 6), 51 * ((x - 1) % 6), 51 * (y % 6));
}

// Cells repeat every 10 pixels: 9 of colour and 1 of grid line. Point (25, 13) is column 2, row 1,
// so cell 21.
int CColorPalette::CellAt(const QPoint& p)
{
    if (p.x() < 0 || p.y() < 0 || p.x() >= kColumns * 10 || p.y() >= kGridHeight)
        return -1;
    if (p.x() % 10 == 9 || p.y() % 10 == 9)
        return -1;
    return (p.y() / 10) * kColumns + p.x() / 10;
}

// On a 1920 x 1080 screen a button with left 1800 and bottom 1000 gives left 1920 - 191 = 1729
// and, as 930 is less than 1000, top 1000 - 150 = 850.
QPoint CColorPalette::PalettePosition(const QRect& button, const QRect& screen)
{
    int left = button.left();
    int top = button.bottom();
    if (screen.right() + 1 - kWidth < left)
        left = screen.right() + 1 - kWidth;
    else if (left < screen.left())
        left = screen.left();
    if (screen.bottom() + 1 - kHeight < top)
        top -= kHeight;
    return {left, top};
}

void CColorPalette::SetColors(COLORREF color)
{
    m_current = color;
    m_initial = color;
    update();
}

void CColorPalette::BeginPick(COLORREF color, const QPoint& globalPress)
{
    SetColors(color);
    m_press = globalPress;
    // Marks the press as made on the button: releasing it without movement leaves the palette open
    // for a later click.
    m_pressOnPalette = false;
    m_moved = false;
    m_finished = false;
    m_hovered = -1;
}

void CColorPalette::Finish(COLORREF color)
{
    if (m_finished)
        return;
    // Set before the signal, so hiding the palette in response does not report again.
    m_finished = true;
    emit Picked(color);
}

void CColorPalette::mousePressEvent(QMouseEvent* event)
{
    // A press anywhere (also outside, the palette holds the mouse) starts a
    // click that ends the pick where it is released.
    m_press = event->globalPosition().toPoint();
    m_pressOnPalette = true;
    m_moved = false;
    update();
}

void CColorPalette::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    // A move event at the press point is no drag; counting it would end the pick on the first
    // release.
    if (global == m_press)
        return;
    m_moved = true;
    const QPoint local = mapFromGlobal(global);
    int cell = -1;
    if (!rect().contains(local)) {
        m_current = m_initial;
    } else if (local.y() - kInside.y() >= kGridHeight) {
        m_current = m_initial;
    } else {
        // Over a grid line the last cell's colour stays.
        cell = CellAt(local - kInside);
    }
    // Outside and on the strip cell is -1, which clears m_hovered, so returning to the same cell
    // sets its colour again.
    if (cell != m_hovered) {
        if (cell >= 0)
            m_current = CellColor(cell);
        m_hovered = cell;
    }
    update();
}

void CColorPalette::mouseReleaseEvent(QMouseEvent* event)
{
    // Ends the pick after a drag, or after a click on the palette that did not move.
    if (m_moved || (m_pressOnPalette && event->globalPosition().toPoint() == m_press))
        Finish(m_current);
}

void CColorPalette::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Closed from outside (Esc, another window): a pick in progress keeps
    // the colour it reached, an untouched one the first colour.
    if (windowFlags() & Qt::Popup)
        Finish(m_moved ? m_current : m_initial);
}

void CColorPalette::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.translate(kInside);
    // Grid lines, cells, the strip.
    p.fillRect(QRect(0, 0, kColumns * 10, kGridHeight), Qt::black);
    // The 9-pixel cells leave the black ground visible as grid lines.
    for (int cell = 0; cell < kColumns * kRows; ++cell)
        p.fillRect(QRect((cell % kColumns) * 10, (cell / kColumns) * 10, 9, 9),
                   SkinColor::ToQColor(CellColor(cell)));
    p.fillRect(QRect(0, kGridHeight, kWidth, kHeight - kGridHeight), QColor(0xC0, 0xC0, 0xC0));
    if (m_hovered >= 0) {
        const QRect square((m_hovered % kColumns) * 10 - 1, (m_hovered / kColumns) * 10 - 1, 11, 11);
        p.setPen(QPen(Qt::white, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(square);
    }
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(4, 124, 37, 20).adjusted(0, 0, -1, -1));
    p.fillRect(QRect(5, 125, 35, 18), SkinColor::ToQColor(m_current));
    QFont f = SkinFont::Make(QStringLiteral("宋体"), 12);
    p.setFont(f);
    // Each part is padded to two hex digits: (255, 0, 51) becomes "#FF0033".
    const QString hex = QStringLiteral("#%1%2%3")
                            .arg(SkinColor::Red(m_current), 2, 16, QLatin1Char('0'))
                            .arg(SkinColor::Green(m_current), 2, 16, QLatin1Char('0'))
                            .arg(SkinColor::Blue(m_current), 2, 16, QLatin1Char('0'))
                            .toUpper();
    p.drawText(QRect(80, 127, 100, 16), Qt::AlignLeft | Qt::AlignTop, hex);
}
