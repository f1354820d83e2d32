/*
 * Paints a one-line link in a font and colour picked from the hover state, and opens its address
 * on a left click. Entering and leaving go through SetHover, which repaints only on a change;
 * PaintFont and PaintColor then read that state.
 */
#include "CSkinLink.h"

#include "SkinFont.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

CSkinLink::CSkinLink(QWidget* parent) : QLabel(parent) { Init(); }

CSkinLink::CSkinLink(const QString& text, QWidget* parent) : QLabel(text, parent) { Init(); }

void CSkinLink::Init()
{
    m_fontNormal = SkinFont::PointFont(QStringLiteral("Arial"), 90);
    m_fontHover = m_fontNormal;
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
}

void CSkinLink::SetFontStyle(int pointSize, bool bold)
{
    m_nPointSize = pointSize;
    m_bBold = bold;
    update();
}

void CSkinLink::SetFonts(const QFont& normal, const QFont& hover)
{
    m_fontNormal = normal;
    m_fontHover = hover;
    update();
}

// With m_bUseFonts the two fonts are used untouched. Otherwise the hover font plays no part, and
// the bold flag counts only together with a point size other than 0.
QFont CSkinLink::PaintFont() const
{
    if (m_bUseFonts)
        return m_bHover ? m_fontHover : m_fontNormal;
    // Drawn over the parent with a copy of the normal font, never underlined.
    QFont f = m_fontNormal;
    f.setUnderline(false);
    if (m_nPointSize != 0) {
        f.setPointSize(m_nPointSize);
        f.setWeight(m_bBold ? QFont::ExtraBold : QFont::Normal);
    }
    return f;
}

void CSkinLink::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QFont f = PaintFont();
    p.setFont(f);
    p.setPen(SkinColor::ToQColor(PaintColor()));
    // Measured with f because the widget's own font is not the one painted with.
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               QFontMetrics(f).elidedText(text(), Qt::ElideRight, width()));
}

void CSkinLink::SetHover(bool on)
{
    if (m_bHover == on)
        return;
    m_bHover = on;
    update();
}

void CSkinLink::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !m_strURL.isEmpty() && rect().contains(event->position().toPoint())) {
        // Listeners hear first. The field is read again for OpenURL, so a directly connected slot
        // that calls SetURL changes what opens.
        emit LinkClicked(m_strURL);
        OpenURL(m_strURL);
    }
    QLabel::mouseReleaseEvent(event);
}

// fromUserInput completes an address given without a scheme, such as a bare host name.
void CSkinLink::OpenURL(const QString& url) { QDesktopServices::openUrl(QUrl::fromUserInput(url)); }

void CSkinLink::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    SetHover(true);
}

void CSkinLink::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    SetHover(false);
}
