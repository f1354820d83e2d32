/*
 * Draws the main window's frame from bitmaps that LoadMainSkin() reads into members, so that must
 * run before PaintFrame() can show anything. PaintFrame() works in client coordinates from 0, 0
 * and anchors the right and bottom parts to the client's width and height. It draws the edges
 * first, then the name, head picture, status strip and search field over them.
 */
#include "MainFramePainter.h"

#include <ProgramFolder.h>
#include <SkinDraw.h>
#include <SkinFont.h>

#include <QPainter>

namespace {

QImage Load(const char* relative) { return SkinDraw::LoadBitmapFile(ProgramFolder::path() + QLatin1String(relative)); }

// Skips null pictures and empty rectangles. The second case arises in a small window: corners of
// 10 pixels each in a width of 15 leave the middle -5 wide.
void DrawKeyed(QPainter& p, const QImage& picture, const QRect& r, COLORREF key)
{
    if (!picture.isNull() && r.width() > 0 && r.height() > 0)
        SkinDraw::DrawTransBitmap(p, picture, r, key, 255);
}

void DrawElided(QPainter& p, const QRect& r, const QString& text, int flags)
{
    p.drawText(r, flags, p.fontMetrics().elidedText(text, Qt::ElideRight, r.width()));
}

}  // namespace

void MainFramePainter::LoadMainSkin()
{
    // Must keep the order of the Edge enum, since the index alone ties a file to its place.
    static const char* const files[EdgeCount] = {
        "Skin2/main/main_top_left.bmp",    "Skin2/main/main_top_mid.bmp",    "Skin2/main/main_top_right.bmp",
        "Skin2/main/main_bottom_left.bmp", "Skin2/main/main_bottom_mid.bmp", "Skin2/main/main_bottom_right.bmp",
        "Skin2/main/main_left.bmp",        "Skin2/main/main_right.bmp"};
    for (int i = 0; i < EdgeCount; ++i)
        m_edges[i] = Load(files[i]);
    m_logo = Load("Skin2/frame_logo.bmp");
    m_smallHead = Load("Skin2/login/small_default.bmp");
    m_headerBack = Load("Skin2/topbgR.jpg");
    m_searchBack = Load("Skin2/seach_price.bmp");
}

bool MainFramePainter::HasEdges() const
{
    // Relies on the enum listing the six top and bottom pieces before Left and Right. One loaded
    // piece is enough; with none, PaintFrame() draws nothing at all, not even the name.
    for (int i = TopLeft; i <= BottomRight; ++i)
        if (!m_edges[i].isNull())
            return true;
    return false;
}

QString MainFramePainter::HeaderName(const QString& shopName, const QString& userName)
{
    if (shopName.isEmpty())
        return userName;
    // A name of exactly 24 characters stays whole; one of 30 becomes 24 plus the dots.
    // DrawElided() may shorten it further when the window is narrow.
    if (shopName.size() > kNameMaxChars)
        return shopName.left(kNameMaxChars) + QStringLiteral("...");
    return shopName;
}

void MainFramePainter::PaintFrame(QPainter& p, const QRect& client, const Texts& texts, const QRect& searchBox,
                                  int searchButtonWidth) const
{
    if (!HasEdges())
        return;
    const int w = client.width();
    const int h = client.height();
    const QSize tl = m_edges[TopLeft].size();
    const QSize tr = m_edges[TopRight].size();
    const QSize bl = m_edges[BottomLeft].size();
    const QSize br = m_edges[BottomRight].size();
    constexpr COLORREF magenta = SkinColor::kMagenta;
    constexpr COLORREF black = SkinColor::kBlack;

    // Top: corners at their size, the middle stretched between them.
    DrawKeyed(p, m_edges[TopLeft], QRect(QPoint(0, 0), tl), magenta);
    DrawKeyed(p, m_edges[TopRight], QRect(QPoint(w - tr.width(), 0), tr), magenta);
    // Takes its height from the right corner. A null picture has size 0 x 0, so a missing left
    // corner lets the middle start at x = 0, while a missing right corner leaves the middle
    // undrawn.
    DrawKeyed(p, m_edges[TopMid], QRect(tl.width(), 0, w - tr.width() - tl.width(), tr.height()), black);
    // Bottom, the same way.
    DrawKeyed(p, m_edges[BottomLeft], QRect(QPoint(0, h - bl.height()), bl), magenta);
    DrawKeyed(p, m_edges[BottomRight], QRect(QPoint(w - br.width(), h - br.height()), br), magenta);
    const int midHeight = m_edges[BottomMid].height();
    DrawKeyed(p, m_edges[BottomMid], QRect(bl.width(), h - midHeight, w - br.width() - bl.width(), midHeight), black);
    // Sides between the corners.
    DrawKeyed(p, m_edges[Left], QRect(0, tl.height(), m_edges[Left].width(), h - bl.height() - tl.height()), magenta);
    const int rightWidth = m_edges[Right].width();
    DrawKeyed(p, m_edges[Right], QRect(w - rightWidth, tr.height(), rightWidth, h - br.height() - tr.height()),
              magenta);

    // The shop's name beside the head picture.
    p.save();
    QFont nameFont = SkinFont::Make(QStringLiteral("宋体"), 14, 700);
    p.setFont(nameFont);
    p.setPen(Qt::black);
    DrawElided(p, QRect(QPoint(60, 14), QPoint(w - 1, h - 1)), HeaderName(texts.shopName, texts.userName),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine);
    p.restore();

    // A QRect built from two points includes both, so this is 44 x 44 pixels, not 43.
    DrawKeyed(p, m_smallHead, QRect(QPoint(8, 8), QPoint(51, 51)), magenta);

    // Status strip: logo, caption and the credit line.
    DrawKeyed(p, m_logo, QRect(QPoint(8, h - 20), QPoint(23, h - 5)), magenta);
    // The credit line depends on the caption too: with an empty caption neither is drawn.
    if (!texts.caption.isEmpty()) {
        p.save();
        p.setFont(SkinFont::Make(QStringLiteral("宋体"), 13));
        p.setPen(SkinColor::ToQColor(0x825A5A));
        const int flags = Qt::AlignVCenter | Qt::TextSingleLine;
        DrawElided(p, QRect(QPoint(36, h - 19), QPoint(w - 121, h - 4)), texts.caption, flags | Qt::AlignLeft);
        DrawElided(p, QRect(QPoint(w - 199, h - 18), QPoint(w - 20, h - 3)), texts.creditLine,
                   flags | Qt::AlignRight);
        p.restore();
    }

    // The rounded field behind the search box and its button.
    if (!m_searchBack.isNull() && searchBox.isValid()) {
        // Starts 3 pixels left of the box and ends with the button: a box at 50, 100 wide, with a
        // button of 20 gives left 47 and width 123, reaching 170.
        const QRect field(searchBox.left() - 3, searchBox.top() - 5, searchBox.width() + 3 + searchButtonWidth, 25);
        SkinDraw::DrawStretchH(p, m_searchBack, field, magenta, 255, 30);
    }
}
