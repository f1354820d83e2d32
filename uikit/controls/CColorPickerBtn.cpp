/*
 * Opens a pop-up palette on a left press and takes over the colour it reports. mousePressEvent
 * calls OpenPalette and then BeginPick; Picked comes back to OnPicked, which closes the palette
 * and hands a changed colour to SetColor. m_palette doubles as the open state that paintEvent
 * reads.
 */
#include "CColorPickerBtn.h"

#include "CColorPalette.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

CColorPickerBtn::CColorPickerBtn(QWidget* parent) : QPushButton(parent)
{
    setCursor(Qt::ArrowCursor);
    setMinimumSize(24, 18);
}

CColorPickerBtn::~CColorPickerBtn() { ClosePalette(); }

// Stores the colour before the signals, so a slot that calls GetColor reads the new one. It emits
// for calls from code too, even with an equal colour. clicked is sent by hand because left presses
// do not reach QPushButton.
void CColorPickerBtn::SetColor(COLORREF color)
{
    m_color = color;
    update();
    emit ColorChanged(color);
    emit clicked(false);
}

bool CColorPickerBtn::OpenPalette()
{
    if (!m_palette) {
        auto* palette = new CColorPalette(this, true);
        // Picked is emitted inside the palette's own event handlers; the queued connection lets
        // them return before OnPicked closes it.
        connect(palette, &CColorPalette::Picked, this, &CColorPickerBtn::OnPicked, Qt::QueuedConnection);
        m_palette = palette;
    }
    const QRect button(mapToGlobal(QPoint(0, 0)), size());
    const QScreen* s = screen();
    const QRect screenRect = s ? s->geometry() : QRect(0, 0, 1920, 1080);
    m_palette->move(CColorPalette::PalettePosition(button, screenRect));
    m_palette->SetColors(m_color);
    m_palette->show();
    m_palette->raise();
    return true;
}

void CColorPickerBtn::ClosePalette()
{
    if (!m_palette)
        return;
    CColorPalette* palette = m_palette;
    // Cleared first, so the button already counts as closed while the palette hides.
    m_palette = nullptr;
    // Hiding a pop-up palette reports a colour if none was reported yet; blocking its signals
    // makes this close silent.
    palette->blockSignals(true);
    palette->hide();
    palette->deleteLater();
}

void CColorPickerBtn::ShowColorDialog()
{
    ClosePalette();
    // The dialog starts from white, not from the current colour; cancelling gives an invalid
    // colour and changes nothing.
    const QColor chosen = QColorDialog::getColor(Qt::white, this, QString(), QColorDialog::DontUseNativeDialog);
    if (chosen.isValid())
        SetColor(SkinColor::FromQColor(chosen));
}

void CColorPickerBtn::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QPushButton::mousePressEvent(event);
        return;
    }
    if (OpenPalette())
        m_palette->BeginPick(m_color, event->globalPosition().toPoint());
    update();
}

void CColorPickerBtn::mouseReleaseEvent(QMouseEvent* event)
{
    // The palette takes the release of the press that opened it.
    if (event->button() != Qt::LeftButton)
        QPushButton::mouseReleaseEvent(event);
}

void CColorPickerBtn::OnPicked(COLORREF color)
{
    // Closed before SetColor, so slots find no open palette.
    ClosePalette();
    // An unchanged colour sends no signal; the repaint brings back the raised edges.
    if (color == m_color)
        update();
    else
        SetColor(color);
}

void CColorPickerBtn::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int W = width();
    const int H = height();
    const QColor face = SkinColor::ToQColor(SkinColor::kButtonFace);
    const QColor shadow = SkinColor::ToQColor(SkinColor::kDarkShadow);
    p.fillRect(rect(), face);
    // The raised edges are left out while the palette is open, which makes the button look
    // pressed.
    if (!m_palette) {
        p.fillRect(QRect(0, 0, W, 1), Qt::white);
        p.fillRect(QRect(0, 0, 1, H), Qt::white);
        p.fillRect(QRect(0, H - 1, W, 1), shadow);
        p.fillRect(QRect(W - 1, 0, 1, H), shadow);
    }
    p.fillRect(QRect(3, 3, W - 6, H - 6), SkinColor::ToQColor(m_color));
    // A sunken swatch: shadow on the top and left, light on the bottom and
    // right, with a small notch and drop mark at the bottom right.
    p.fillRect(QRect(2, 2, W - 6, 1), shadow);
    p.fillRect(QRect(2, 2, 1, H - 5), shadow);
    p.fillRect(QRect(2, H - 3, W - 11, 1), Qt::white);
    p.fillRect(QRect(W - 9, H - 7, 1, 5), Qt::white);
    p.fillRect(QRect(W - 9, H - 7, 6, 1), Qt::white);
    p.fillRect(QRect(W - 3, 2, 1, H - 8), Qt::white);
    p.fillRect(QRect(W - 8, H - 6, 6, 4), face);
    // Lines of 5, 3 and 1 pixels form the small downward triangle.
    p.fillRect(QRect(W - 7, H - 5, 5, 1), Qt::black);
    p.fillRect(QRect(W - 6, H - 4, 3, 1), Qt::black);
    p.fillRect(QRect(W - 5, H - 3, 1, 1), Qt::black);
}
