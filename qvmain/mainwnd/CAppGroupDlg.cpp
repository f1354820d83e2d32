#include "CAppGroupDlg.h"

#include "AppTypes.h"
#include "CAppInfo.h"
#include "FunIconGrid.h"
#include "FunIconPainter.h"
#include "MainWndNames.h"

#include <SkinFont.h>
#include <SkinPaintKit.h>

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>


CAppGroupDlg::CAppGroupDlg(int kind, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_pictures(FunIconGrid::Pictures::Load())
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CAppGroupDlg::~CAppGroupDlg() = default;

QString CAppGroupDlg::GroupTitle(int kind)
{
    return AppTypes::GroupTitle(kind);
}

void CAppGroupDlg::SetIconList(int kind, std::vector<CAppInfo*> items)
{
    m_kind = kind;
    m_items = std::move(items);
    m_icons.clear();
    for (const CAppInfo* item : m_items) {
        QImage icon = FunIconPainter::Icon(*item);
        m_icons.push_back(IsAvailable(*item) ? icon : FunIconPainter::Greyed(icon));
    }
    m_hovered = -1;
    m_pressed = -1;
    update();
}

void CAppGroupDlg::SetAvailability(std::function<bool(const CAppInfo&)> available)
{
    m_available = std::move(available);
    SetIconList(m_kind, m_items);
}

bool CAppGroupDlg::IsAvailable(const CAppInfo& item) const { return !m_available || m_available(item); }

void CAppGroupDlg::SetRowsShown(int itemsPerRow, bool expanded)
{
    m_itemsPerRow = std::max(1, itemsPerRow);
    m_expanded = expanded;
    update();
}

void CAppGroupDlg::SetExpandable(bool expandable, bool expanded)
{
    m_expandable = expandable;
    m_expandedLook = expanded;
    update();
}

int CAppGroupDlg::ItemsShown() const
{
    const int count = int(m_items.size());
    return m_expanded ? count : std::min(count, m_itemsPerRow);
}

FunIconGrid::Layout CAppGroupDlg::GridLayout() const
{
    return {QPoint(kTitleLeft + kIconGap, kTitleTop + kTitleHeight + kIconGap), m_itemsPerRow, kRowHeight};
}

QRect CAppGroupDlg::IconRect(int index) const { return GridLayout().IconRect(index); }

QRect CAppGroupDlg::ItemRect(int index) const { return GridLayout().CellRect(index); }

int CAppGroupDlg::HitTest(const QPoint& pos) const { return GridLayout().HitTest(pos, ItemsShown()); }

QRect CAppGroupDlg::ExpandRect() const { return QRect(width() - 30, kTitleTop + 4, 16, 16); }

const QImage& CAppGroupDlg::IconOf(int index) const { return m_icons[size_t(index)]; }

void CAppGroupDlg::SetHovered(int index)
{
    if (index == m_hovered)
        return;
    if (m_hovered >= 0)
        update(ItemRect(m_hovered));
    m_hovered = index;
    if (m_hovered >= 0)
        update(ItemRect(m_hovered));
    const bool hand = index >= 0 && IsAvailable(*m_items[size_t(index)]);
    setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool CAppGroupDlg::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int i = HitTest(help->pos());
        if (i < 0) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        const CAppInfo& item = *m_items[size_t(i)];
        QString text = item.Desc.isEmpty() ? item.FuncName : item.Desc;
        if (!IsAvailable(item))
            text += QStringLiteral("\n") + MainWndNames::kTileNotReady;
        QToolTip::showText(help->globalPos(), text, this, ItemRect(i));
        return true;
    }
    return QWidget::event(event);
}

void CAppGroupDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect r = rect();
    if (m_inside || m_kind == 2) {
        QLinearGradient g(0, 0, 0, r.height());
        g.setColorAt(0, m_inside ? QColor(236, 246, 255) : QColor(249, 253, 255));
        g.setColorAt(1, Qt::white);
        p.fillRect(r, g);
    } else {
        p.fillRect(r, Qt::white);
    }
    if (m_kind != 4) {
        QLinearGradient line(0, 0, r.width(), 0);
        line.setColorAt(0, QColor(188, 209, 230));
        line.setColorAt(1, QColor(253, 255, 255));
        p.fillRect(QRect(0, 0, r.width(), 1), line);
    }
    const QString title = GroupTitle(m_kind);
    if (title.isEmpty() || m_items.empty())
        return;
    p.setFont(SkinFont::PointFont(QStringLiteral("宋体"), 100));
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(QColor(56, 56, 56));
    const QRect titleRect(kTitleLeft, kTitleTop, std::max(0, r.width() - 60 - kTitleLeft), kTitleHeight);
    p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(title, Qt::ElideRight, titleRect.width()));
    p.setFont(SkinFont::Default());
    for (int i = 0; i < ItemsShown(); ++i)
        PaintItem(p, i);
    if (m_expandable)
        PaintExpand(p);
}

void CAppGroupDlg::PaintItem(QPainter& p, int index) const
{
    const CAppInfo& item = *m_items[size_t(index)];
    const bool available = IsAvailable(item);
    FunIconGrid::Item look;
    look.icon = &IconOf(index);
    look.name = item.FuncName;
    look.mark = FunIconGrid::MarkOf(item);
    look.frame = index == m_hovered && available ? FunIconGrid::Frame::Hover : FunIconGrid::Frame::None;
    look.pressed = index == m_pressed && index == m_hovered;
    look.dimmed = !available;
    FunIconGrid::PaintItem(p, IconRect(index), look, m_pictures);
}

void CAppGroupDlg::PaintExpand(QPainter& p) const
{
    const QRectF r = ExpandRect();
    p.setPen(m_expandHover ? QColor(0x6C, 0x9F, 0xD6) : QColor(0xB6, 0xCB, 0xE2));
    p.setBrush(m_expandHover ? QColor(0xE3, 0xF0, 0xFD) : Qt::white);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.setPen(QPen(QColor(0x4A, 0x74, 0xA8), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF c = r.center();
    const qreal d = m_expandedLook ? -2 : 2;
    p.drawPolyline(QPolygonF({{c.x() - 4, c.y() - d}, {c.x(), c.y() + d}, {c.x() + 4, c.y() - d}}));
}

void CAppGroupDlg::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const int hit = HitTest(pos);
    if (m_pressed != hit)
        m_pressed = -1;
    SetHovered(hit);
    const bool overExpand = m_expandable && ExpandRect().contains(pos);
    if (overExpand != m_expandHover) {
        m_expandHover = overExpand;
        update(ExpandRect());
        if (overExpand)
            setCursor(Qt::PointingHandCursor);
    }
}

void CAppGroupDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int hit = HitTest(event->position().toPoint());
    m_pressed = hit == m_hovered ? hit : -1;
    if (m_pressed >= 0)
        update(ItemRect(m_pressed));
}

void CAppGroupDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    if (m_expandable && ExpandRect().contains(pos)) {
        emit ExpandToggled(m_kind);
        return;
    }
    const int pressed = m_pressed;
    m_pressed = -1;
    const int hit = HitTest(pos);
    if (pressed >= 0)
        update(ItemRect(pressed));
    if (hit < 0)
        return;
    SetHovered(hit);
    const CAppInfo& item = *m_items[size_t(hit)];
    if (IsAvailable(item))
        emit OpenRequested(m_kind, item.FuncName, hit);
}

void CAppGroupDlg::enterEvent(QEnterEvent*)
{
    m_inside = true;
    update();
}

void CAppGroupDlg::leaveEvent(QEvent*)
{
    m_inside = false;
    m_pressed = -1;
    m_expandHover = false;
    SetHovered(-1);
    update();
}
