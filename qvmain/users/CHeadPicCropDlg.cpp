/*
 * Turns mouse input on a small overlay frame into a crop of the dialog beneath it. A press decides
 * between moving and sizing, each drag step asks for a rectangle, and Place either accepts it or
 * returns the frame to m_rcAccepted before TakeCrop emits the result. CenterOnParent starts the
 * cycle by setting the first accepted place, without asking IsAllowed.
 */
#include "CHeadPicCropDlg.h"

#include <SkinColor.h>
#include <SkinDraw.h>

#include <QMouseEvent>
#include <QPainter>

CHeadPicCropDlg::CHeadPicCropDlg(QWidget* dialog) : QWidget(dialog)
{
    setObjectName(QStringLiteral("cropFrame"));
    setCursor(Qt::SizeAllCursor);
    // Without tracking, move events come only while a button is down, and the cursor could not
    // change over the grip.
    setMouseTracking(true);
    resize(kMinSize + 10, kMinSize + 10);
    hide();
}

bool CHeadPicCropDlg::IsAllowed(const QRect& r) const
{
    const QWidget* dlg = parentWidget();
    if (!dlg)
        return false;
    // The test uses a rectangle one pixel larger on each side. In a 560 x 400 dialog a 60 x 60
    // frame may have its left at 7 to 368 and its top at 62 to 278.
    const QRect g = r.adjusted(-1, -1, 1, 1);
    return g.left() > kInsetLeft && g.left() + g.width() < dlg->width() - kInsetRight &&
           g.top() > kCheckTop && g.top() + g.height() < dlg->height() - kInsetBottom;
}

void CHeadPicCropDlg::CenterOnParent()
{
    if (const QWidget* dlg = parentWidget()) {
        QRect r(QPoint(0, 0), size());
        r.moveCenter(dlg->rect().center());
        setGeometry(r);
    }
    m_rcAccepted = geometry();
    TakeCrop();
}

void CHeadPicCropDlg::MoveTo(QPoint topLeft)
{
    const QWidget* dlg = parentWidget();
    if (!dlg)
        return;
    // As a confined pointer would: the top-left stays within the area.
    topLeft.setX(qBound(kInsetLeft, topLeft.x(), qMax(kInsetLeft, dlg->width() - kInsetRight)));
    topLeft.setY(qBound(kInsetTop, topLeft.y(), qMax(kInsetTop, dlg->height() - kInsetBottom)));
    Place(QRect(topLeft, size()));
}

void CHeadPicCropDlg::ResizeTo(QSize s)
{
    // Width and height are limited separately: 60 x 60 dragged by (30, 5) asks for 90 x 65 and
    // gets 78 x 65.
    s = s.expandedTo(QSize(kMinSize, kMinSize)).boundedTo(QSize(kMaxSize, kMaxSize));
    Place(QRect(pos(), s));
}

void CHeadPicCropDlg::Place(const QRect& r)
{
    if (IsAllowed(r))
        m_rcAccepted = r;
    if (m_rcAccepted.isValid())
        setGeometry(m_rcAccepted);
    TakeCrop();
}

void CHeadPicCropDlg::TakeCrop()
{
    m_crop = SkinDraw::CreateParentBkBitmap(this);
    emit CropChanged(m_crop);
}

bool CHeadPicCropDlg::OnGrip(QPoint at) const { return at.x() >= width() - kGrip || at.y() >= height() - kGrip; }

void CHeadPicCropDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QColor fill(Qt::white);
    fill.setAlpha(kFillAlpha);
    p.fillRect(rect(), fill);
    p.setPen(SkinColor::ToQColor(SkinColor::kMagenta));
    p.setBrush(Qt::NoBrush);
    // The outline's right and bottom lines on the last pixels.
    p.drawRect(QRect(3, 3, width() - 4, height() - 4));
}

void CHeadPicCropDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_drag = OnGrip(event->position().toPoint()) ? Drag::Size : Drag::Move;
    m_pressOffset = event->position().toPoint();
    m_pressSize = size();
    m_pressGlobal = event->globalPosition().toPoint();
    event->accept();
}

void CHeadPicCropDlg::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (m_drag == Drag::None) {
        setCursor(OnGrip(at) ? Qt::SizeFDiagCursor : Qt::SizeAllCursor);
        return;
    }
    // Global coordinates, because a moving frame shifts its own local ones under the pointer.
    const QPoint global = event->globalPosition().toPoint();
    if (m_drag == Drag::Move)
        MoveTo(parentWidget()->mapFromGlobal(global) - m_pressOffset);
    else
        ResizeTo(m_pressSize + QSize(global.x() - m_pressGlobal.x(), global.y() - m_pressGlobal.y()));
    event->accept();
}

void CHeadPicCropDlg::mouseReleaseEvent(QMouseEvent* event)
{
    m_drag = Drag::None;
    event->accept();
}
