/*
 * Builds the whole window as one off-screen image, the skinned frame first and the derived class's
 * PaintContent over it. Both paintEvent and callers of Picture get the image this way, so they see
 * the same drawing.
 */
#include "CCaptionlessDlg.h"

#include "CClientAreaDrag.h"
#include "InputMethodPlace.h"

#include <QPainter>

CCaptionlessDlg::CCaptionlessDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    m_look.captionFont = SkinDialogFrame::CaptionFont();
    InitSkin();
    m_drag = CClientAreaDrag::Install(this);
    InputMethodPlace::Watch();
}

CCaptionlessDlg::~CCaptionlessDlg() = default;

void CCaptionlessDlg::InitSkin()
{
    m_frame.Load();
    update();
}

bool CCaptionlessDlg::FreeSkin()
{
    const bool held = m_frame.Free();
    update();
    return held;
}

QImage CCaptionlessDlg::Picture() const
{
    QImage picture = m_frame.Picture(size(), m_look, windowTitle());
    QPainter p(&picture);
    p.setRenderHint(QPainter::TextAntialiasing);
    PaintContent(p);
    return picture;
}

void CCaptionlessDlg::PaintContent(QPainter&) const {}

void CCaptionlessDlg::paintEvent(QPaintEvent*)
{
    // One picture per paint, copied in one step: no flicker.
    const QImage picture = Picture();
    // The mask is cut from the same picture that is drawn next, so outline and content agree.
    SkinDialogFrame::ApplyCornerMask(this, picture);
    QPainter p(this);
    p.drawImage(0, 0, picture);
}
