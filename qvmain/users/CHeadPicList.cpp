/*
 * Holds the avatar photos and skin pictures in memory and paints them for the dialog and its grid
 * window. LoadSkinImages must run before the cached heights and widths are of use; LoadPhotos
 * fills the list, and BuildGrid then renders it into m_grid, which PaintGrid just copies at the
 * scroll offset. HitTest, DrawGrid and DrawPreview share m_nSelected, and DrawPreview leaves
 * behind the rectangle that HitTest repaints.
 */
#include "CHeadPicList.h"

#include "UsersPictures.h"

#include <ProgramFolder.h>
#include <SkinDraw.h>
#include <SkinPictures.h>

#include <QDir>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>

namespace {

// Entry i is the file name for Frame i, so both lists must change together; the spelling BaceLine
// is part of the file name looked for.
const char* const kFrameNames[CHeadPicList::FrameCount] = {
    "BackTL", "BackTM", "BackTR", "BackBL", "BackBM", "BackBR", "BaceLine", "BackCenter", "preview",
    "HeadTL", "HeadTM", "HeadTR", "HeadBL", "HeadBM", "HeadBR", "HeadLine", "HeadBack", "Title"};

const QColor kSelection(44, 183, 240);

QString programFolder()
{
    const QString folder = ProgramFolder::path();
    // Sets the directory of the whole process, so after either load relative paths anywhere
    // resolve from the program folder.
    QDir::setCurrent(folder);
    return folder;
}

void drawKeyed(QPainter& p, const QImage& image, int x, int y)
{
    if (!image.isNull())
        SkinDraw::DrawTransBitmap(p, image, QRect(x, y, image.width(), image.height()), SkinColor::kMagenta, 255);
}

void drawStretched(QPainter& p, const QImage& image, const QRect& r)
{
    if (image.isNull() || r.isEmpty())
        return;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(r, image);
    p.restore();
}

}  // namespace

CHeadPicList::CHeadPicList() = default;

CHeadPicList::~CHeadPicList() = default;

void CHeadPicList::LoadSkinImages()
{
    const QString folder = programFolder() + QStringLiteral("Skin2/headpic/");
    for (int i = 0; i < FrameCount; ++i)
        m_frames[i] = UsersPictures::Picture(folder + QLatin1String(kFrameNames[i]) + QStringLiteral(".bmp"));
    m_nBackTLHeight = m_frames[BackTL].height();
    m_nBackBLHeight = m_frames[BackBL].height();
    m_nHeadTLHeight = m_frames[HeadTL].height();
    m_nHeadBLHeight = m_frames[HeadBL].height();
    m_nHeadLineWidth = m_frames[HeadLine].width();
}

void CHeadPicList::LoadPhotos()
{
    FreePhotos();
    const QString folder = programFolder() + QStringLiteral("Skin2/myphoto/");
    // Names match without regard to case (photos copied from Windows keep
    // any case); the order is the names' order.
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("*.bmp")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        if (!name.endsWith(QStringLiteral("-1.bmp"), Qt::CaseInsensitive))
            continue;
        // Cuts the six characters of -1.bmp: sys_a-1.bmp gives sys_a, and the partner looked for
        // is sys_a-2.bmp.
        const QString base = name.left(name.size() - 6);
        const QString smallPath = folder + name;
        const QString largePath = SkinPictures::FindFile(folder + base + QStringLiteral("-2.bmp"));
        if (largePath.isEmpty())
            break;
        Photo photo{SkinDraw::LoadBitmapFile(smallPath), SkinDraw::LoadBitmapFile(largePath), smallPath, largePath};
        m_photos.push_back(std::move(photo));
        ++m_nCount;
    }
}

// Leaves m_nSelected and m_grid as they were: the index may now lie outside the list, and the old
// grid picture stays until BuildGrid.
void CHeadPicList::FreePhotos()
{
    m_photos.clear();
    m_nCount = 0;
}

QRect CHeadPicList::CellRect(int i)
{
    // Photo 9 is column 2 of row 1: x = 14 + 54 * 2 = 122, y = 5 + 51 * 1 = 56.
    return QRect(kLeftMargin + kStepX * (i % kColumns), 5 + kStepY * (i / kColumns), kCell, kCell);
}

void CHeadPicList::BuildGrid(QScrollBar* bar, int width, int visibleHeight)
{
    m_nLeftMargin = kLeftMargin;
    // Rounds up: 15 photos give 21 / 7 = 3 rows and a picture 162 high; with 100 visible the bar
    // runs from 0 to 22. Without photos or width the picture is null and DrawGrid does nothing.
    m_nRows = (m_nCount + kColumns - 1) / kColumns;
    m_nGridHeight = m_nRows * kRowHeight;
    m_nGridWidth = width;
    if (bar)
        bar->setRange(0, qMax(0, m_nGridHeight - visibleHeight - 40));
    m_grid = width > 0 && m_nGridHeight > 0 ? QImage(width, m_nGridHeight, QImage::Format_RGB32) : QImage();
    DrawGrid(width);
    m_nScroll = 0;
}

void CHeadPicList::DrawGrid(int width)
{
    if (m_grid.isNull())
        return;
    QPainter p(&m_grid);
    p.fillRect(QRect(0, 0, width, m_nGridHeight), Qt::white);
    for (int i = 0; i < m_nCount; ++i) {
        const QRect cell = CellRect(i);
        drawStretched(p, m_photos[size_t(i)].small, cell);
        // The highlight is painted into the grid picture itself, so a new selection shows there
        // only after DrawGrid has run again.
        if (i == m_nSelected) {
            p.setPen(QPen(kSelection, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(QPoint(cell.x() - 2, cell.y() - 2), QPoint(cell.x() + 43, cell.y() + 43)));
        }
    }
    m_nRows = (m_nCount + kColumns - 1) / kColumns;
}

void CHeadPicList::PaintGrid(QPainter& p) const
{
    if (!m_grid.isNull())
        p.drawImage(QPoint(0, -m_nScroll), m_grid);
}

bool CHeadPicList::HitTest(QWidget* window, int x, int y)
{
    if (x < m_nLeftMargin || x > m_nLeftMargin + kColumns * kStepX || y < 5 || y > m_nGridHeight - m_nScroll - 5)
        return false;
    for (int i = 0; i < m_nCount; ++i) {
        // Window y becomes grid y: scrolled by 51, a click at (130, 10) tests (130, 61) and hits
        // photo 9. A click in the gap between cells hits nothing and keeps the selection.
        if (!CellRect(i).contains(x, y + m_nScroll))
            continue;
        m_nSelected = i;
        if (window) {
            if (QWidget* dialog = window->parentWidget())
                dialog->update(m_rcPreview);
            window->update();
        }
        return true;
    }
    return false;
}

void CHeadPicList::DrawPreview(QPainter& p, int dialogWidth)
{
    const QImage& preview = m_frames[Preview];
    const int pw = preview.width();
    drawKeyed(p, preview, dialogWidth - pw - 30, 50);
    if (m_nSelected >= 0 && m_nSelected < m_nCount) {
        DrawSmall(m_nSelected, p, dialogWidth - pw - 21, 59, kCell, kCell);
        DrawLarge(m_nSelected, p, dialogWidth - pw - 40, 130, 68, 68);
    }
    // Spans both photos, the part that changes with the selection. With a preview 100 wide in a
    // dialog of 560 it runs from (404, 59) to (560, 230); the large photo starts at x = 420.
    m_rcPreview = QRect(QPoint(dialogWidth - pw - 56, 59), QPoint(dialogWidth, 230));
}

void CHeadPicList::DrawFrame(QPainter& p, int left, int top, int right, int bottom) const
{
    const QImage& tl = m_frames[HeadTL];
    const QImage& tm = m_frames[HeadTM];
    const QImage& tr = m_frames[HeadTR];
    const QImage& bl = m_frames[HeadBL];
    const QImage& bm = m_frames[HeadBM];
    const QImage& br = m_frames[HeadBR];
    const QImage& line = m_frames[HeadLine];
    const QImage& back = m_frames[HeadBack];

    drawKeyed(p, tl, left, top);
    // A null picture has width 0 and would never move x on, hence the test. The last tile may run
    // into the right corner: from 30 to 408 with tiles 50 wide it starts at 380. The corner is
    // therefore drawn afterwards, over the overlap.
    if (!tm.isNull())
        for (int x = left + tl.width(); x < right - tr.width(); x += tm.width())
            drawKeyed(p, tm, x, top);
    drawKeyed(p, tr, right - tr.width(), top);

    if (!line.isNull() && line.height() > 0)
        for (int y = top + tr.height(); y < bottom - bl.height(); y += line.height()) {
            drawKeyed(p, line, left, y);
            drawKeyed(p, line, right - line.width(), y);
        }

    const int footY = bottom - bl.height();
    drawKeyed(p, bl, left, footY);
    if (!bm.isNull())
        for (int x = left + bl.width(); x < right - br.width(); x += bm.width())
            drawKeyed(p, bm, x, footY);
    drawKeyed(p, br, right - br.width(), footY);

    // right and bottom are exclusive while QRect's second point is inclusive, hence the - 1. The
    // clip cuts off background tiles that overrun the inside, so they do not paint over the frame.
    const QRect inside(QPoint(left + m_nHeadLineWidth, top + m_nHeadTLHeight),
                       QPoint(right - m_nHeadLineWidth - 1, bottom - m_nHeadBLHeight - 1));
    if (!back.isNull() && inside.isValid()) {
        p.save();
        p.setClipRect(inside);
        for (int y = inside.top(); y <= inside.bottom(); y += back.height())
            for (int x = inside.left(); x <= inside.right(); x += back.width())
                drawKeyed(p, back, x, y);
        p.restore();
    }
}

void CHeadPicList::DrawSmall(int i, QPainter& p, int x, int y, int w, int h) const
{
    if (i >= 0 && i < m_nCount)
        drawStretched(p, m_photos[size_t(i)].small, QRect(x, y, w, h));
}

void CHeadPicList::DrawLarge(int i, QPainter& p, int x, int y, int w, int h) const
{
    if (i >= 0 && i < m_nCount)
        drawStretched(p, m_photos[size_t(i)].large, QRect(x, y, w, h));
}

// An index outside the list, such as the -1 of no selection, gives an empty path.
QString CHeadPicList::SmallPath(int i) const
{
    return i >= 0 && i < m_nCount ? m_photos[size_t(i)].smallPath : QString();
}

QString CHeadPicList::LargePath(int i) const
{
    return i >= 0 && i < m_nCount ? m_photos[size_t(i)].largePath : QString();
}
