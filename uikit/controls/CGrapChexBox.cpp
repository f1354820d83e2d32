/*
 * Draws a check box from a strip bitmap or a radio button from six pictures, as m_kind decides.
 * Radios keep their state in m_checked and check boxes in CSkinBtn; GetCheck and SetCheck choose
 * between them. Mouse events set m_pressed and m_hoverBox, which CurrentTile combines with the
 * check state for paintEvent.
 */
#include "CGrapChexBox.h"

#include "SkinDraw.h"
#include "SkinFont.h"

#include <QMouseEvent>
#include <QPainter>

CGrapChexBox::CGrapChexBox(int kind, QWidget* parent) : CSkinBtn(parent), m_kind(kind)
{
    setFont(SkinFont::Default());
    LoadImages();
}

CGrapChexBox::CGrapChexBox(const QString& text, int kind, QWidget* parent) : CGrapChexBox(kind, parent)
{
    setText(text);
}

void CGrapChexBox::LoadImages()
{
    // Index 0 to 5 loads files 1.png to 6.png, in the order CurrentTile counts on.
    if (m_kind == KindRadio) {
        for (int i = 0; i < 6; ++i)
            m_radio[i] = SkinDraw::LoadBitmapFile(QStringLiteral("\\skin2\\radio_png\\%1.png").arg(i + 1));
    } else {
        m_box = SkinDraw::LoadBitmapFile(QStringLiteral("\\skin2\\Graph_ChexBox.bmp"));
    }
}

int CGrapChexBox::GetCheck() const { return m_kind == KindRadio ? m_checked : CSkinBtn::GetCheck(); }

void CGrapChexBox::SetCheck(int state)
{
    if (m_kind == KindRadio) {
        m_checked = state;
        RedrawBox();
    } else {
        CSkinBtn::SetCheck(state);
    }
}

void CGrapChexBox::RedrawBox() { update(); }

// For a radio 0 is hovered, 1 pressed and 2 idle, plus 3 when checked, so checked and pressed is
// 4. For a check box the same state gives 45 + 15 = 60, and hovering changes nothing.
int CGrapChexBox::CurrentTile() const
{
    if (m_kind == KindRadio)
        return (GetCheck() ? 3 : 0) + (m_pressed ? 1 : (m_hoverBox ? 0 : 2));
    return (GetCheck() ? 45 : 0) + (m_pressed ? 15 : 0);
}

QSize CGrapChexBox::sizeHint() const
{
    const QFontMetrics fm(font());
    // 20 is where the caption starts. A font set in points has pixel size -1, and the height is
    // then 17.
    return {20 + fm.horizontalAdvance(text()) + 4, qMax(17, font().pixelSize() + 5)};
}

void CGrapChexBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_kind == KindRadio) {
        const QImage& pic = m_radio[CurrentTile()];
        if (!pic.isNull())
            p.drawImage(QRect(0, 0, 15, 15), pic);
    } else {
        SkinDraw::StretchDrawBitmap(p, 0, 0, 15, 15, m_box, CurrentTile(), 0, 15, 15);
    }
    // The caption's cell starts at (20, 2); the baseline lies where a Song
    // face of this size puts it.
    p.setFont(font());
    p.setPen(Qt::black);
    const int px = font().pixelSize() > 0 ? font().pixelSize() : 12;
    // With 12 pixels the baseline is 2 + (1056 + 50) / 100 = 13, in whole numbers.
    p.drawText(QPoint(20, 2 + (px * 88 + 50) / 100), text());
}

void CGrapChexBox::mousePressEvent(QMouseEvent* event)
{
    if (m_hoverBox)
        m_pressed = 1;
    RedrawBox();
    CSkinBtn::mousePressEvent(event);
}

void CGrapChexBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared before the base class runs, so code it calls finds IsPressed false.
    m_pressed = 0;
    RedrawBox();
    CSkinBtn::mouseReleaseEvent(event);
}

void CGrapChexBox::enterEvent(QEnterEvent* event)
{
    CSkinBtn::enterEvent(event);
    if (!m_hoverBox) {
        m_hoverBox = 1;
        RedrawBox();
    }
}

void CGrapChexBox::leaveEvent(QEvent* event)
{
    CSkinBtn::leaveEvent(event);
    m_pressed = 0;
    m_hoverBox = 0;
    RedrawBox();
}
