/*
 * Shows a headline and a grid of print function icons, and emits IconClicked with the function's
 * name and type when one is clicked. SetIconList fills the grid, and m_layout turns indexes into
 * rectangles and mouse positions into indexes. The mouse handlers pass through SetHovered, which
 * repaints only the cells concerned. Paint draws everything for both the screen and Picture.
 */
#include "CPrintFuncIconDlg.h"

#include "PrintChooserTexts.h"

#include <CAppInfo.h>
#include <CQVMainServices.h>
#include <SkinColor.h>

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// COLORREF holds blue in the high byte, so 0xFFF9F3 is a pale blue with red 0xF3.
constexpr COLORREF kBand = 0xFFF9F3;
constexpr COLORREF kBandLine = 0xEFDFD2;
constexpr COLORREF kText = 0x383838;

}  // namespace

CPrintFuncIconDlg::CPrintFuncIconDlg(CQVMainServices& main, QWidget* parent)
    : QWidget(parent), m_main(main), m_pictures(FunIconGrid::Pictures::Load())
{
    // Without tracking, moves would arrive only while a button is held, and hovering would not
    // show.
    setMouseTracking(true);
    // Qt no longer clears the background, so Paint has to fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CPrintFuncIconDlg::~CPrintFuncIconDlg() = default;

// The records are kept as plain pointers and not deleted here; they must be non-null and stay
// alive while they are in the list.
void CPrintFuncIconDlg::SetIconList(int kind, std::vector<CAppInfo*> items)
{
    m_kind = kind;
    m_items = std::move(items);
    // Kept parallel to m_items, since Paint reads both with the same index.
    m_itemPictures.clear();
    for (const CAppInfo* item : m_items)
        m_itemPictures.push_back(FunIconGrid::RecordPictures::Of(*item));
    // The old index could lie beyond the end of the new list.
    m_hovered = -1;
    unsetCursor();
    update();
}

void CPrintFuncIconDlg::SetItemsPerRow(int itemsPerRow)
{
    // Zero or a negative count becomes one icon per row.
    m_layout.perRow = std::max(1, itemsPerRow);
    update();
}

QString CPrintFuncIconDlg::Headline(int kind)
{
    switch (kind) {
    case kNeverEdited: return PrintChooserTexts::kHeadlineNeverEdited;
    case kEdited: return PrintChooserTexts::kHeadlineEdited;
    default: return {};
    }
}

QRect CPrintFuncIconDlg::IconRect(int index) const { return m_layout.IconRect(index); }

QRect CPrintFuncIconDlg::CellRect(int index) const { return m_layout.CellRect(index); }

// The cell's rectangle moved up by kIconTop - kRedrawTop, so that repainting starts above the
// icon.
QRect CPrintFuncIconDlg::RedrawRect(int index) const
{
    const QRect cell = CellRect(index);
    return QRect(cell.left(), cell.top() - (kIconTop - kRedrawTop), FunIconGrid::kCellSize, FunIconGrid::kCellSize);
}

int CPrintFuncIconDlg::HitTest(const QPoint& pos) const { return m_layout.HitTest(pos, int(m_items.size())); }

void CPrintFuncIconDlg::Paint(QPainter& p) const
{
    const QRect r = rect();
    if (m_kind == kNeverEdited) {
        p.fillRect(r, SkinColor::ToQColor(kBand));
        p.fillRect(QRect(0, r.height() - 1, r.width(), 1), SkinColor::ToQColor(kBandLine));
    } else {
        p.fillRect(r, Qt::white);
    }
    const QString headline = Headline(m_kind);
    if (!headline.isEmpty()) {
        p.setFont(m_main.PageFont());
        p.setPen(SkinColor::ToQColor(kText));
        // A very narrow widget gives a width of 0 rather than a negative one.
        const QRect head(kHeadLeft, kHeadTop, std::max(0, r.width() - kHeadRightMargin - kHeadLeft), kHeadHeight);
        p.drawText(head, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   p.fontMetrics().elidedText(headline, Qt::ElideRight, head.width()));
    }
    for (int i = 0; i < int(m_items.size()); ++i) {
        const CAppInfo& record = *m_items[size_t(i)];
        FunIconGrid::Item item;
        const FunIconGrid::RecordPictures& pictures = m_itemPictures[size_t(i)];
        item.icon = &pictures.icon;
        item.name = PrintChooserTexts::DisplayName(record.FuncName);
        item.mark = pictures.mark;
        const bool hovered = i == m_hovered;
        item.frame = hovered ? FunIconGrid::Frame::Hover : FunIconGrid::Frame::None;
        item.pressed = hovered;
        FunIconGrid::PaintItem(p, IconRect(i), item, m_pictures);
    }
}

QImage CPrintFuncIconDlg::Picture()
{
    QImage picture(size(), QImage::Format_RGB32);
    // A widget without an area gives a null image, which cannot be painted on.
    if (picture.isNull())
        return picture;
    QPainter p(&picture);
    Paint(p);
    return picture;
}

void CPrintFuncIconDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Paint(p);
}

void CPrintFuncIconDlg::SetHovered(int index)
{
    if (index == m_hovered)
        return;
    // The old cell has to be marked before m_hovered changes, or its frame would stay on screen.
    if (m_hovered >= 0)
        update(RedrawRect(m_hovered));
    m_hovered = index;
    if (m_hovered >= 0)
        update(RedrawRect(m_hovered));
    setCursor(index >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CPrintFuncIconDlg::mouseMoveEvent(QMouseEvent* event) { SetHovered(HitTest(event->position().toPoint())); }

void CPrintFuncIconDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int hit = HitTest(event->position().toPoint());
    if (hit < 0)
        return;
    // A release can come without a move before it, so the hover is brought up to date first.
    SetHovered(hit);
    const CAppInfo& item = *m_items[size_t(hit)];
    emit IconClicked(item.FuncName, item.FuncType);
}

void CPrintFuncIconDlg::leaveEvent(QEvent*) { SetHovered(-1); }
