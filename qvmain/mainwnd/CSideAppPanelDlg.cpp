#include "CSideAppPanelDlg.h"

#include "CAppGroupDlg.h"

#include <CSkinScrollBar.h>

#include <QKeyEvent>
#include <QWheelEvent>

#include <algorithm>

namespace {
constexpr int kKinds[3] = {4, 2, 1};
}

CSideAppPanelDlg::CSideAppPanelDlg(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    m_content = new QWidget(this);
    m_content->setAutoFillBackground(true);
    m_content->setPalette(pal);
    for (int i = 0; i < 3; ++i) {
        auto* group = new CAppGroupDlg(kKinds[i], m_content);
        m_groups[i] = group;
        connect(group, &CAppGroupDlg::OpenRequested, this, &CSideAppPanelDlg::OpenRequested);
        connect(group, &CAppGroupDlg::ExpandToggled, this, &CSideAppPanelDlg::ToggleExpand);
    }
    m_scrollBar = new CSkinScrollBar(Qt::Vertical, this);
    m_scrollBar->SetPage(kPageStep);
    m_scrollBar->hide();
    connect(m_scrollBar, &CSkinScrollBar::scrolled, this, [this](int action, int pos) {
        switch (action) {
        case CSkinScrollBar::LineUp: ScrollTo(m_position - kLineStep); break;
        case CSkinScrollBar::LineDown: ScrollTo(m_position + kLineStep); break;
        case CSkinScrollBar::PageUp: ScrollTo(m_position - kPageStep); break;
        case CSkinScrollBar::PageDown: ScrollTo(m_position + kPageStep); break;
        case CSkinScrollBar::ThumbTrack: ScrollTo(pos); break;
        default: break;
        }
    });
}

CSideAppPanelDlg::~CSideAppPanelDlg() = default;

int CSideAppPanelDlg::Slot(int kind)
{
    for (int i = 0; i < 3; ++i)
        if (kKinds[i] == kind)
            return i;
    return -1;
}

CAppGroupDlg* CSideAppPanelDlg::Group(int kind) const
{
    const int i = Slot(kind);
    return i < 0 ? nullptr : m_groups[i];
}

int CSideAppPanelDlg::Rows(int kind) const
{
    const int i = Slot(kind);
    return i < 0 ? 0 : m_rows[i];
}

int CSideAppPanelDlg::ItemsPerRowFor(int width) { return std::max(1, (width - kSideMargin) / kItemWidth); }

void CSideAppPanelDlg::SetGroup(int kind, std::vector<CAppInfo*> items)
{
    if (CAppGroupDlg* group = Group(kind))
        group->SetIconList(kind, std::move(items));
}

void CSideAppPanelDlg::SetAvailability(std::function<bool(const CAppInfo&)> available)
{
    for (CAppGroupDlg* group : m_groups)
        group->SetAvailability(available);
}

void CSideAppPanelDlg::RefreshGroups(int) { ComputeLayout(); }

void CSideAppPanelDlg::ToggleExpand(int kind)
{
    m_expandMask ^= kind;
    ComputeLayout();
}

void CSideAppPanelDlg::ComputeLayout()
{
    // Icons per row leave 100 pixels of the width free: the skinned bar
    // lies in that margin, so showing it changes no row.
    const int contentWidth = width();
    const int total = LayoutGroups(contentWidth);
    m_highest = std::max(0, total - height());
    m_content->resize(contentWidth, total);
    m_scrollBar->setGeometry(width() - CSkinScrollBar::kArrow, 0, CSkinScrollBar::kArrow, height());
    // The bar counts pixels: the last position shows the page's end.
    m_scrollBar->SetRange(0, m_highest + kPageStep - 1);
    m_scrollBar->setVisible(m_highest >= 1);
    m_scrollBar->raise();
    ScrollTo(m_position);
}

void CSideAppPanelDlg::ScrollTo(int position)
{
    m_position = std::clamp(position, 0, m_highest);
    m_content->move(0, -m_position);
    m_scrollBar->SetPos(m_position);
}

void CSideAppPanelDlg::Wheel(int delta) { ScrollTo(m_position + (delta > 0 ? -kWheelStep : kWheelStep)); }

void CSideAppPanelDlg::wheelEvent(QWheelEvent* event)
{
    Wheel(event->angleDelta().y());
    event->accept();
}

int CSideAppPanelDlg::LayoutGroups(int contentWidth)
{
    m_itemsPerRow = ItemsPerRowFor(contentWidth);
    int top = 0;
    for (int i = 0; i < 3; ++i) {
        CAppGroupDlg* group = m_groups[i];
        const int kind = kKinds[i];
        const int count = int(group->Items().size());
        const bool expanded = (m_expandMask & kind) != 0;
        const int allRows = std::max(1, (count + m_itemsPerRow - 1) / m_itemsPerRow);
        m_rows[i] = expanded ? allRows : 1;
        group->SetRowsShown(m_itemsPerRow, expanded);
        group->SetExpandable(count > m_itemsPerRow, expanded);
        const int height = CAppGroupDlg::kGroupHeight + (m_rows[i] - 1) * CAppGroupDlg::kRowHeight;
        group->setGeometry(0, top, contentWidth, height);
        top += height;
    }
    return top + kBottomMargin;
}

void CSideAppPanelDlg::resizeEvent(QResizeEvent*)
{
    m_position = 0;
    ComputeLayout();
}

void CSideAppPanelDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter and Esc belong to no tile.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
