/*
 * A fixed-size widget that turns tenths of a millimetre into pixels (2100 at 96 dpi gives 794) and
 * paints itself white before the callback draws.
 */
#include "NotePageView.h"

#include <QPainter>

NotePageView::NotePageView(Painter paint, QWidget* parent) : QWidget(parent), m_paint(std::move(paint))
{
    // Qt no longer erases the background, so paintEvent() has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void NotePageView::setPaper(int widthTenthsMm, int heightTenthsMm)
{
    setFixedSize(qRound(widthTenthsMm * logicalDpiX() / 254.0), qRound(heightTenthsMm * logicalDpiY() / 254.0));
    update();
}

void NotePageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (m_paint)
        m_paint(painter);
}
