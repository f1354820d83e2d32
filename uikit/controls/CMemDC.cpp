/*
 * Draws into a transparent image and copies it out on destruction.
 */
#include "CMemDC.h"

CMemDC::CMemDC(const QRect& rect, QPainter* target)
    : m_rect(rect), m_image(rect.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied),
      m_target(target)
{
    m_image.fill(Qt::transparent);
    m_painter.begin(&m_image);
    if (target)
        m_painter.setFont(target->font());
    // With rect at (10, 5), drawing at (10, 5) lands on image pixel (0, 0).
    m_painter.translate(-rect.topLeft());
}

CMemDC::~CMemDC()
{
    m_painter.end();
    if (!m_discarded && m_target && !m_rect.isEmpty())
        m_target->drawImage(m_rect.topLeft(), m_image);
}
