/*
 * Draws a page background as one image: white, a title strip across the top and an optional strip
 * along the bottom. The constructor loads both bitmaps once, and paintEvent composes and copies
 * the picture at the current size.
 */
#include "CChildPageDlg.h"

#include "InputMethodPlace.h"
#include "SkinDialogFrame.h"
#include "SkinDraw.h"

#include <QPainter>

CChildPageDlg::CChildPageDlg(QWidget* parent, bool operationStrip)
    : QWidget(parent), m_operationStrip(operationStrip)
{
    m_titleStrip = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\childtitle.bmp"));
    m_operation = SkinDraw::LoadBitmapFile(QStringLiteral("\\Skin2\\elseoprate.bmp"));
    InputMethodPlace::Watch();
}

CChildPageDlg::~CChildPageDlg() = default;

QImage CChildPageDlg::Picture() const
{
    QImage picture(size(), QImage::Format_RGB32);
    // A page with zero width or height gives a null image, on which a painter cannot begin.
    if (picture.isNull())
        return picture;
    picture.fill(Qt::white);
    QPainter p(&picture);
    const int W = width();
    const int H = height();
    SkinDraw::DrawStretchH(p, m_titleStrip, QRect(0, 0, W, kTitleHeight), SkinColor::kMagenta, 255, 4);
    if (m_operationStrip)
        SkinDraw::DrawTransBitmap(p, m_operation, QRect(0, H - kOperationHeight, W, kOperationHeight),
                                  SkinColor::kBlack, 255);
    return picture;
}

void CChildPageDlg::paintEvent(QPaintEvent*)
{
    const QImage picture = Picture();
    SkinDialogFrame::ApplyCornerMask(this, picture);
    QPainter p(this);
    p.drawImage(0, 0, picture);
}
