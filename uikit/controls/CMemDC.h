#pragma once
#include <QImage>
#include <QPainter>
#include <QRect>

// An off-screen picture over a rectangle of a target painter: everything is
// drawn into it in the target's coordinates and copied to the target in one
// step when it goes out of scope, unless the drawing was discarded. Its
// first content is undefined: callers paint the whole rectangle.
class CMemDC {
public:
    CMemDC(const QRect& rect, QPainter* target);
    ~CMemDC();
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    void Discard() { m_discarded = true; }
    [[nodiscard]] QPainter* operator->() { return &m_painter; }
    [[nodiscard]] QPainter& painter() { return m_painter; }
    [[nodiscard]] QRect rect() const { return m_rect; }

private:
    QRect m_rect;
    QImage m_image;
    QPainter m_painter;
    QPainter* m_target;
    bool m_discarded = false;
};
